#pragma once
// Asks the Qt application to quit from its event loop.
#include "engine/platform/applifecycle.h"

namespace platformqt {

class QtAppLifecycle final : public platform::AppLifecycle {
public:
    void requestQuit() override;
};

}

#pragma once
// The platform services a test of the program's windows runs on: its own alert presenter, and a
// fake application life cycle, URL opener, clock and version info.
#include "engine/platform/alertpresenter.h"
#include "engine/platform/applifecycle.h"
#include "engine/platform/clock.h"
#include "engine/platform/services.h"
#include "engine/platform/urlopener.h"
#include "engine/platform/versioninfo.h"

#include <memory>
#include <utility>

namespace testsupport {

inline platform::Services fakeShellServices(std::shared_ptr<platform::AlertPresenter> alerts)
{
    platform::Services s;
    s.alertPresenter = std::move(alerts);
    s.appLifecycle = std::make_shared<platform::FakeAppLifecycle>();
    s.urlOpener = std::make_shared<platform::FakeUrlOpener>();
    s.clock = std::make_shared<platform::FakeClock>();
    s.versionInfo = std::make_shared<platform::FakeVersionInfo>();
    return s;
}

}

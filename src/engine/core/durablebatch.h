#pragma once
// Files written together and made durable together: see platform::DurableBatch, which the
// sidecar store below core uses too.
#include "engine/platform/durablebatch.h"

using platform::DurableBatch;
using platform::DurableBatchResult;
using platform::DurableBatchStatus;

#pragma once
// Pictures are shared, reference-counted images: caches, globals and controls hold the same
// object, never a copy. Transparency stands in for the original's picture masks.
#include <QImage>
#include <memory>

using Picture = std::shared_ptr<QImage>;

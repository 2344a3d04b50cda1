#pragma once
// Pictures are shared, reference-counted images: caches, globals and controls hold the same
// object, never a copy. A picture's mask is its transparency.
#include <QImage>
#include <memory>

using Picture = std::shared_ptr<QImage>;

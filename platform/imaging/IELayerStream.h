#pragma once
// Internal to the image layer: the reader behind LayersLoadFromStream, usable without a view
// (owner may be null when no coordinate conversion is asked of the layers).

#include "platform/core/Streams.h"
#include "platform/imaging/IELayer.h"

#include <memory>
#include <vector>

// Reads a whole layer stream; false (layers untouched) on anything malformed.
bool IEReadLayerStream(TStream* stream, TImageEnView* owner, std::vector<std::unique_ptr<TIELayer>>& layers,
                       int& current);

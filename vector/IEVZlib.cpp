#include "vector/IEVZlib.h"

#include "platform/core/ZStreams.h"

struct IEVDeflater::Impl {
    explicit Impl(TStream* dest) : z(clDefault, dest) {}
    TCompressionStream z;
};

IEVDeflater::IEVDeflater(TStream* dest) : d_(std::make_unique<Impl>(dest)) {}
IEVDeflater::~IEVDeflater() = default;
TStream* IEVDeflater::Stream() { return &d_->z; }
void IEVDeflater::Finish() { d_->z.Flush(); }

struct IEVInflater::Impl {
    explicit Impl(TStream* source) : z(source) {}
    TDecompressionStream z;
};

IEVInflater::IEVInflater(TStream* source) : d_(std::make_unique<Impl>(source)) {}
IEVInflater::~IEVInflater() = default;
TStream* IEVInflater::Stream() { return &d_->z; }
bool IEVInflater::AtEnd() const { return d_->z.AtStreamEnd(); }

std::vector<uint8_t> IEVInflate(const void* data, size_t size) { return ZDecompressBuf(data, size); }

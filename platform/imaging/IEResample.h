#pragma once
// Resampling's processor-specific kernels compute the same pixels as its plain loops; tests
// narrow them to compare each with the plain loops.

enum class TIEResampleKernels { Plain, Upto256Bit, Best };

// The widest kernels IEResampleBlock may use (Best, the default: whatever the processor runs).
void IESetResampleKernels(TIEResampleKernels widest);

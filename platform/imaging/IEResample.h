#pragma once
// Resampling's processor-specific kernels compute the same pixels as its plain loops; tests
// switch them off to compare the two.

// False: IEResampleBlock uses only its plain loops. True (the default): the fastest kernels
// the processor runs.
void IESetResampleKernels(bool fast);

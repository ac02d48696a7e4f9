#include "platform/imaging/codecs/Codec.h"
const IECodec kPCXCodec{ioPCX, nullptr, nullptr, nullptr, nullptr};
const IECodec kDCXCodec{ioDCX, nullptr, nullptr, nullptr, nullptr};
const IECodec kTGACodec{ioTGA, nullptr, nullptr, nullptr, nullptr};
const IECodec kPXMCodec{ioPXM, nullptr, nullptr, nullptr, nullptr};
const IECodec kWBMPCodec{ioWBMP, nullptr, nullptr, nullptr, nullptr};
const IECodec kJP2Codec{ioJP2, nullptr, nullptr, nullptr, nullptr};
const IECodec kJ2KCodec{ioJ2K, nullptr, nullptr, nullptr, nullptr};
const IECodec kPSCodec{ioPS, nullptr, nullptr, nullptr, nullptr};
const IECodec kEMFCodec{ioEMF, nullptr, nullptr, nullptr, nullptr};
void IEPdfAddPage(IEPdfPages&, const TIEBitmap&, const TIOParams&) {}
void IEPdfWrite(TStream&, const IEPdfPages&, const TIOParams&) {}
const IECodec kPDFCodec{ioPDF, nullptr, nullptr, nullptr, nullptr};

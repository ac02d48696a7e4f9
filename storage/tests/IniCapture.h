#pragma once
// An ini backend that reads from and writes to a string instead of a file.

#include "storage/rsIniData.h"

#include "platform/core/Streams.h"

#include <string>

class CapturingIni : public TrsIniData {
public:
    explicit CapturingIni(TComponent* owner, std::string initial = std::string())
        : TrsIniData(owner), text(std::move(initial)) {
        OnLoadFromStream = TrsStreamEvent::FromFunction([this](TObject*, TStream* s, bool& standard) {
            s->WriteBuffer(text.data(), int32_t(text.size()));
            standard = false;
        });
        OnSaveToStream = TrsStreamEvent::FromFunction([this](TObject*, TStream* s, bool& standard) {
            auto* m = static_cast<TMemoryStream*>(s);
            text.assign(static_cast<const char*>(m->Memory()), size_t(m->Size()));
            standard = false;
        });
    }
    std::string text;
};

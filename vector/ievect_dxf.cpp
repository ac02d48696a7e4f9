// DXF import: the reader of group pairs and the objects made from its entities.
#include "vector/IEDXFReader.h"
#include "vector/ievect.h"

#include "platform/core/SysUtils.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

enum class Section { None, Header, Classes, Tables, Blocks, Entities, Objects };

class GroupReader {
public:
    explicit GroupReader(std::string_view text) : text_(text) {}

    // The next pair; false at the end of the text (a code without its value included).
    bool Next() {
        std::string_view code, value;
        if (!Line(code) || !Line(value)) return false;
        codeLine_ = line_ - 1;
        int c = 0;
        const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), c);
        // Not an integer: a code no reader asks for.
        code_ = ec == std::errc() && end == code.data() + code.size() && !code.empty() ? c : kUnknown;
        value_ = value;
        return true;
    }
    int Code() const { return code_; }
    std::string_view Value() const { return value_; }
    int ValueLine() const { return codeLine_ + 1; }

    static constexpr int kUnknown = -2147483647 - 1;

private:
    // One line without its end and without blanks around it.
    bool Line(std::string_view& out) {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view s = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++line_;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        out = s;
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 0;
    int codeLine_ = 0;
    int code_ = kUnknown;
    std::string_view value_;
};

struct Failure {
    AnsiString message;
};

class Reader {
public:
    Reader(std::string_view text, int width, int height) : groups_(text), w_(width), h_(height) { Fit(); }

    TIEDXFResult Run() {
        TIEDXFResult result;
        try {
            while (groups_.Next()) {
                const int code = groups_.Code();
                const std::string_view v = groups_.Value();
                if (code == 0 && v == "SECTION") {
                    section_ = Section::None;
                    if (groups_.Next() && groups_.Code() == 2) section_ = SectionNamed(groups_.Value());
                } else if (code == 9 && section_ == Section::Header) {
                    if (v == "$EXTMIN") {
                        ReadPoint(10, 20, minX_, minY_);
                    } else if (v == "$EXTMAX") {
                        ReadPoint(10, 20, maxX_, maxY_);
                        Fit();
                    }
                } else if (code == 0 && section_ == Section::Entities) {
                    TIEDXFEntity e;
                    if (Entity(v, e)) result.Entities.push_back(e);
                }
            }
        } catch (const Failure& f) {
            result.Ok = false;
            result.Error = f.message;
        }
        return result;
    }

private:
    static Section SectionNamed(std::string_view n) {
        if (n == "HEADER") return Section::Header;
        if (n == "CLASSES") return Section::Classes;
        if (n == "TABLES") return Section::Tables;
        if (n == "BLOCKS") return Section::Blocks;
        if (n == "ENTITIES") return Section::Entities;
        if (n == "OBJECTS") return Section::Objects;
        return Section::None;
    }

    [[noreturn]] void Fail(const char* what) const {
        throw Failure{AnsiString("DXF line ") + IntToStr(groups_.ValueLine()) + ": " + what + " \"" +
                      AnsiString(std::string(groups_.Value().substr(0, 40))) + "\""};
    }

    double Number() const {
        const std::string_view s = groups_.Value();
        double v = 0;
        const char* b = s.data();
        const char* e = s.data() + s.size();
        if (b != e && *b == '+') ++b;
        const auto [end, ec] = std::from_chars(b, e, v, std::chars_format::general);
        if (s.empty() || ec == std::errc::invalid_argument || end != e) Fail("not a number:");
        if (ec == std::errc::result_out_of_range || !std::isfinite(v)) Fail("number out of range:");
        return v;
    }

    // Reads groups until each of the wanted codes came once; false when the text ended first.
    bool Read(std::initializer_list<std::pair<int, double*>> wanted) {
        size_t missing = wanted.size();
        std::vector<bool> seen(wanted.size(), false);
        while (missing > 0) {
            if (!groups_.Next()) return false;
            size_t i = 0;
            for (const auto& [code, out] : wanted) {
                if (!seen[i] && groups_.Code() == code) {
                    *out = Number();
                    seen[i] = true;
                    --missing;
                    break;
                }
                ++i;
            }
        }
        return true;
    }

    void ReadPoint(int cx, int cy, double& x, double& y) {
        double nx = x, ny = y;
        if (Read({{cx, &nx}, {cy, &ny}})) x = nx, y = ny;
    }

    void Fit() {
        // Empty drawings store inverted extents (1e20 .. -1e20): those, and extents no
        // scale can be taken from, mean no extents.
        auto scale = [&] {
            return std::min(h_ / (maxY_ - minY_ + 1), w_ / (maxX_ - minX_ + 1));
        };
        if (!(maxX_ >= minX_ && maxY_ >= minY_) || !(scale() > 0) || !std::isfinite(scale())) {
            minX_ = minY_ = 0;
            maxX_ = maxY_ = 1000;
        }
        s_ = scale();
        yOffset_ = h_ - std::trunc((maxY_ - minY_) * s_);
    }

    int Coord(double v) const {
        v = std::trunc(v);
        if (!(v >= -2147483648.0 && v <= 2147483647.0)) Fail("coordinate out of range at");
        return int(v);
    }
    int MapX(double x) const { return Coord((x - minX_) * s_); }
    int MapY(double y) const { return Coord(h_ - std::trunc((y - minY_) * s_) - yOffset_); }

    bool Entity(std::string_view name, TIEDXFEntity& e) {
        double a = 0, b = 0, c = 0, d = 0, r = 0;
        if (name == "LINE") {
            if (!Read({{10, &a}, {20, &b}, {11, &c}, {21, &d}})) return false;
            e.Kind = iekLINE;
            e.x1 = MapX(a), e.y1 = MapY(b), e.x2 = MapX(c), e.y2 = MapY(d);
            return true;
        }
        if (name == "CIRCLE") {
            if (!Read({{10, &a}, {20, &b}, {40, &r}})) return false;
            e.Kind = iekELLIPSE;
            e.x1 = MapX(a - r), e.y1 = MapY(b - r), e.x2 = MapX(a + r), e.y2 = MapY(b + r);
            return true;
        }
        if (name == "ARC") {
            if (!Read({{10, &a}, {20, &b}, {40, &r}, {50, &c}, {51, &d}})) return false;
            e.Kind = iekARC;
            e.x1 = MapX(a + r), e.y1 = MapY(b + r), e.x2 = MapX(a - r), e.y2 = MapY(b - r);
            // Counter-clockwise degrees with y up become the drawing's radians with y down.
            e.StartAngle = 2 * std::numbers::pi - c * std::numbers::pi / 180;
            e.EndAngle = 2 * std::numbers::pi - d * std::numbers::pi / 180;
            return true;
        }
        return false;
    }

    GroupReader groups_;
    double w_, h_;
    Section section_ = Section::None;
    double minX_ = 0, minY_ = 0, maxX_ = 1000, maxY_ = 1000;
    double s_ = 1, yOffset_ = 0;
};

}  // namespace

TIEDXFResult IEReadDXF(std::string_view text, int width, int height) {
    return Reader(text, width, height).Run();
}

bool TImageEnVect::ImportDXFText(const std::string& text) {
    const TIEDXFResult r = IEReadDXF(text, ImageWidth(), ImageHeight());
    for (const TIEDXFEntity& e : r.Entities) {
        TIEVObject& t = template_;
        // The template's look, with the plain line settings a drawing's geometry needs.
        const TIEVObjectFields keep = t;
        t.Kind = e.Kind;
        t.BeginShape = t.EndShape = iesNONE;
        t.ShapeWidth = 10;
        t.ShapeHeight = 20;
        t.PenWidth = 1;
        t.LabelPos = ielEnd;
        t.LabelBorder = ielRectangle;
        t.LabelRect = TRect();
        t.x1 = e.x1, t.y1 = e.y1, t.x2 = e.x2, t.y2 = e.y2;
        if (e.Kind == iekARC) {
            t.ArcStartingAngle = e.StartAngle;
            t.ArcEndingAngle = e.EndAngle;
        }
        AddVObject(t);
        static_cast<TIEVObjectFields&>(t) = keep;
    }
    lastObjectsError_ = r.Error;
    Update();
    return r.Ok;
}

bool TImageEnVect::ImportDXF(const AnsiString& fileName) {
    std::string text;
    try {
        TFileStream f(fileName, fmOpenRead | fmShareDenyNone);
        if (f.Size() > INT32_MAX) throw Exception("\"" + fileName + "\" is too large for a drawing");
        text.resize(size_t(f.Size()));
        if (!text.empty()) f.ReadBuffer(text.data(), int32_t(text.size()));
    } catch (const Exception& e) {
        lastObjectsError_ = e.Message;
        Update();
        return false;
    }
    return ImportDXFText(text);
}

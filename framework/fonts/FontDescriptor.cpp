// The font descriptor language: statement splitting, tokenizer, values and commands.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/AppCore.h"
#include "fonts/FontData.h"
#include "resources/RegularFile.h"

namespace Vexa {

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool LooksLikeValue(const std::string& t) {
    return !t.empty() &&
           (IsDigit(t[0]) || t[0] == '-' || t[0] == '+' || t[0] == '\'' || t[0] == '"');
}

bool IsQuoted(const std::string& t) {
    return !t.empty() && (t[0] == '\'' || t[0] == '"');
}

// Removes the opening quote character throughout; a doubled one is a literal quote.
std::string Unquote(const std::string& t) {
    if (!IsQuoted(t)) return t;
    const char q = t[0];
    std::string out;
    for (size_t i = 1; i < t.size(); ++i) {  // the opening quote itself is dropped
        if (t[i] != q) {
            out += t[i];
        } else if (i + 1 < t.size() && t[i + 1] == q) {
            out += q;
            ++i;
        }
    }
    return out;
}

// Decimal with optional "-", or hexadecimal with "0x"/"0X".
bool ParseInteger(const std::string& t, int& out) {
    if (t.empty()) return false;
    long long v = 0;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        for (size_t i = 2; i < t.size(); ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
            v = v * 16 + (IsDigit(t[i])
                              ? t[i] - '0'
                              : (std::toupper(static_cast<unsigned char>(t[i])) - 'A' + 10));
            if (v > 0xFFFFFFFFLL) return false;
        }
        out = int(uint32_t(v));  // 0xFFFFFFFF reads as -1, as a 32-bit value
        return true;
    }
    size_t i = 0;
    const bool negative = t[0] == '-';
    if (negative) i = 1;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i])) return false;
        v = v * 10 + (t[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return false;
    out = int(v);
    return true;
}

bool ParseNumber(const std::string& t, double& out) {
    if (t.empty()) return false;
    const char c = t[0];
    if (!(IsDigit(c) || c == '-' || c == '+' || c == '.')) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

const std::string& Text(const DataElement* e) {
    return static_cast<const SingleDataElement*>(e)->value;
}
const std::vector<std::unique_ptr<DataElement>>& Items(const DataElement* e) {
    return static_cast<const ListDataElement*>(e)->values;
}

using ElementPtr = std::unique_ptr<DataElement>;

}  // namespace

// Executes one descriptor over a FontData; every failure goes through Fail.
class FontDescriptorReader {
  public:
    explicit FontDescriptorReader(FontData& d) : data(d) {}

    bool Read(const std::string& text);

  private:
    FontData& data;
    bool inStatement = false;

    bool Fail(const std::string& message);
    bool ExecuteStatement(const std::string& statement);
    bool Tokenize(const std::string& statement, ListDataElement& out);
    bool Dispatch(const std::string& command, const std::vector<ElementPtr>& params);

    // Parameter readers.
    bool Count(const std::vector<ElementPtr>& params, size_t n);
    bool GetLayer(const DataElement* e, FontLayer*& layer);
    bool GetInt(const DataElement* e, int& out);
    bool GetString(const DataElement* e, std::string& out);
    bool ResolveList(const DataElement* e, ElementPtr& out);
    bool GetList(const DataElement* e,
                 ElementPtr& out);  // resolved; elements must be single values
    bool GetStringList(const DataElement* e, std::vector<std::string>& out);
    bool GetIntList(const DataElement* e, std::vector<int>& out);
    bool GetNumberList(const DataElement* e, std::vector<double>& out);
    bool GetRect(const DataElement* e, Rect& out);
    // One-character strings; wrong-shaped elements become -1 (skipped later, then a type error).
    bool GetChars(const DataElement* e, std::vector<int>& out);
    // A resolved list of lists (rectangles or pairs).
    bool GetListOfLists(const DataElement* e, ElementPtr& out);

    bool CmdDefine(const std::vector<ElementPtr>& p);
    bool CmdCreateHorzSpanRectList(const std::vector<ElementPtr>& p);
    bool CmdSetCharMap(const std::vector<ElementPtr>& p);
    bool CmdCreateLayer(const std::vector<ElementPtr>& p, bool from);
    bool CmdLayerTags(const std::vector<ElementPtr>& p, bool required);
    bool CmdLayerSetImage(const std::vector<ElementPtr>& p);
    bool CmdLayerSetColor(const std::vector<ElementPtr>& p, bool mult);
    bool CmdLayerSetOffset(const std::vector<ElementPtr>& p);
    bool CmdLayerSetCharInts(const std::vector<ElementPtr>& p, bool widths);
    bool CmdLayerSetImageMap(const std::vector<ElementPtr>& p);
    bool CmdLayerSetCharOffsets(const std::vector<ElementPtr>& p);
    bool CmdLayerSetKerningPairs(const std::vector<ElementPtr>& p);
    bool CmdLayerInt(const std::vector<ElementPtr>& p, const std::string& command);
    bool CmdLayerPointRange(const std::vector<ElementPtr>& p);
};

bool FontDescriptorReader::Fail(const std::string& message) {
    std::string text = data.errorPrefix + message;
    if (inStatement) text += " on " + data.currentContext;
    data.lastError = text;
    if (data.app) data.app->ShowFatalError(text);
    return false;
}

bool FontDescriptorReader::Read(const std::string& text) {
    std::string statement;
    bool lineStart = true;
    bool inComment = false;
    bool inDouble = false;
    bool inSingle = false;
    int line = 1;
    auto flush = [&]() -> bool {
        const std::string s = statement;
        statement.clear();
        if (s.empty()) return true;
        char buf[32];
        std::snprintf(buf, sizeof buf, "Line %d:\r\n\r\n", line);
        data.currentContext = buf + s;
        inStatement = true;
        const bool ok = ExecuteStatement(s);
        inStatement = false;
        return ok;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') continue;
        if (c == '\n') ++line;
        if (inComment) {
            if (c == '\n') {
                inComment = false;
                lineStart = true;
            }
            continue;
        }
        const bool quoted = inDouble || inSingle;
        if (lineStart && !quoted) {
            if (c == '\t' || c == ' ' || c == '\n') continue;
            lineStart = false;
            if (c == '#') {
                inComment = true;
                continue;
            }
        }
        if (c == '\n' && !quoted) lineStart = true;
        // A statement starts at its first character that is not white space.
        if (statement.empty() && (c == ' ' || c == '\t' || c == '\n')) continue;
        if (quoted && c == '\\') {
            statement += c;
            if (i + 1 < text.size()) {
                statement += text[++i];
                if (text[i] == '\n') ++line;
            }
            continue;
        }
        if (c == '"' && !inSingle)
            inDouble = !inDouble;
        else if (c == '\'' && !inDouble)
            inSingle = !inSingle;
        else if (c == ';' && !quoted) {
            if (!flush()) return false;
            continue;
        }
        statement += c;
    }
    return flush();
}

bool FontDescriptorReader::Tokenize(const std::string& s, ListDataElement& top) {
    std::vector<ListDataElement*> stack{&top};
    std::vector<ElementPtr> pending;  // lists under construction, owned until closed
    std::string token;
    bool haveToken = false;
    bool inDouble = false;
    bool inSingle = false;
    auto endToken = [&]() {
        if (haveToken) stack.back()->values.push_back(std::make_unique<SingleDataElement>(token));
        token.clear();
        haveToken = false;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') {
            if (i + 1 < s.size()) {
                token += s[++i];
                haveToken = true;
            }
            continue;
        }
        if (inDouble || inSingle) {
            token += c;
            if (c == '"' && inDouble)
                inDouble = false;
            else if (c == '\'' && inSingle)
                inSingle = false;
            continue;
        }
        if (c == '"' || c == '\'') {
            (c == '"' ? inDouble : inSingle) = true;
            token += c;
            haveToken = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == ',') {
            endToken();
            continue;
        }
        if (c == '(') {
            if (haveToken) return Fail("Unexpected List Start");
            pending.push_back(std::make_unique<ListDataElement>());
            stack.push_back(static_cast<ListDataElement*>(pending.back().get()));
            continue;
        }
        if (c == ')') {
            endToken();
            if (stack.size() == 1) return Fail("Unexpected List End");
            stack.pop_back();
            ElementPtr done = std::move(pending.back());
            pending.pop_back();
            stack.back()->values.push_back(std::move(done));
            continue;
        }
        token += c;
        haveToken = true;
    }
    if (inSingle) return Fail("Unterminated Single Quotes");
    if (inDouble) return Fail("Unterminated Double Quotes");
    if (stack.size() > 1) return Fail("Unterminated List");
    endToken();
    return true;
}

bool FontDescriptorReader::ExecuteStatement(const std::string& statement) {
    ListDataElement tokens;
    if (!Tokenize(statement, tokens)) return false;
    if (tokens.values.empty()) return true;
    if (tokens.values[0]->isList) return Fail("Missing Command");
    const std::string command = Upper(Text(tokens.values[0].get()));
    std::vector<ElementPtr> params;
    for (size_t i = 1; i < tokens.values.size(); ++i) params.push_back(std::move(tokens.values[i]));
    return Dispatch(command, params);
}

bool FontDescriptorReader::Dispatch(const std::string& cmd, const std::vector<ElementPtr>& p) {
    if (cmd == "DEFINE") return CmdDefine(p);
    if (cmd == "CREATEHORZSPANRECTLIST") return CmdCreateHorzSpanRectList(p);
    if (cmd == "SETDEFAULTPOINTSIZE") {
        int v;
        if (!Count(p, 1) || !GetInt(p[0].get(), v)) return false;
        data.defaultPointSize = v;
        return true;
    }
    if (cmd == "SETCHARMAP") return CmdSetCharMap(p);
    if (cmd == "CREATELAYER") return CmdCreateLayer(p, false);
    if (cmd == "CREATELAYERFROM") return CmdCreateLayer(p, true);
    if (cmd == "LAYERREQUIRETAGS") return CmdLayerTags(p, true);
    if (cmd == "LAYEREXCLUDETAGS") return CmdLayerTags(p, false);
    if (cmd == "LAYERPOINTRANGE") return CmdLayerPointRange(p);
    if (cmd == "LAYERSETIMAGE") return CmdLayerSetImage(p);
    if (cmd == "LAYERSETCOLORMULT") return CmdLayerSetColor(p, true);
    if (cmd == "LAYERSETCOLORADD") return CmdLayerSetColor(p, false);
    if (cmd == "LAYERSETOFFSET") return CmdLayerSetOffset(p);
    if (cmd == "LAYERSETCHARWIDTHS") return CmdLayerSetCharInts(p, true);
    if (cmd == "LAYERSETCHARORDERS") return CmdLayerSetCharInts(p, false);
    if (cmd == "LAYERSETIMAGEMAP") return CmdLayerSetImageMap(p);
    if (cmd == "LAYERSETCHAROFFSETS") return CmdLayerSetCharOffsets(p);
    if (cmd == "LAYERSETKERNINGPAIRS") return CmdLayerSetKerningPairs(p);
    if (cmd == "LAYERSETPOINTSIZE" || cmd == "LAYERSETDRAWMODE" || cmd == "LAYERSETASCENT" ||
        cmd == "LAYERSETASCENTPADDING" || cmd == "LAYERSETLINESPACINGOFFSET" ||
        cmd == "LAYERSETSPACING" || cmd == "LAYERSETBASEORDER")
        return CmdLayerInt(p, cmd);
    return Fail("Unknown Command");
}

bool FontDescriptorReader::Count(const std::vector<ElementPtr>& params, size_t n) {
    return params.size() == n || Fail("Invalid Number of Parameters");
}

bool FontDescriptorReader::GetLayer(const DataElement* e, FontLayer*& layer) {
    if (e->isList) return Fail("Invalid Paramater Type");
    layer = data.FindLayer(Text(e));
    return layer != nullptr || Fail("Undefined Layer");
}

bool FontDescriptorReader::GetInt(const DataElement* e, int& out) {
    if (e->isList) return Fail("Invalid Paramater Type");
    std::string t = Text(e);
    if (!LooksLikeValue(t)) {
        const DataElement* def = data.FindDefine(t);
        if (def && !def->isList) t = Text(def);
    }
    return ParseInteger(t, out) || Fail("Invalid Paramater Type");
}

bool FontDescriptorReader::GetString(const DataElement* e, std::string& out) {
    if (e->isList) return Fail("Invalid Paramater Type");
    std::string t = Text(e);
    if (!LooksLikeValue(t)) {
        if (const DataElement* def = data.FindDefine(t)) {
            if (def->isList) return Fail("Invalid Paramater Type");
            t = Text(def);
        }
    }
    out = Unquote(t);
    return true;
}

bool FontDescriptorReader::ResolveList(const DataElement* e, ElementPtr& out) {
    if (!e->isList) {
        const std::string& t = Text(e);
        if (IsQuoted(t)) {
            out = std::make_unique<SingleDataElement>(Unquote(t));
        } else if (LooksLikeValue(t)) {
            out = std::make_unique<SingleDataElement>(t);
        } else {
            const DataElement* def = data.FindDefine(t);
            if (!def) return Fail("Unable to Dereference \"" + t + "\"");
            // Defined lists are already resolved; a single value is kept as written, so unquote it
            // here.
            out = def->isList ? def->Duplicate()
                              : std::make_unique<SingleDataElement>(Unquote(Text(def)));
        }
        return true;
    }
    auto list = std::make_unique<ListDataElement>();
    for (const auto& item : Items(e)) {
        ElementPtr resolved;
        if (!ResolveList(item.get(), resolved)) return false;
        list->values.push_back(std::move(resolved));
    }
    out = std::move(list);
    return true;
}

bool FontDescriptorReader::GetList(const DataElement* e, ElementPtr& out) {
    if (!e->isList) {
        const std::string& t = Text(e);
        const DataElement* def = LooksLikeValue(t) ? nullptr : data.FindDefine(t);
        if (!def || !def->isList) return Fail("Invalid Paramater Type");
        out = def->Duplicate();
    } else if (!ResolveList(e, out)) {
        return false;
    }
    for (const auto& item : Items(out.get()))
        if (item->isList) return Fail("Invalid Paramater Type");
    return true;
}

bool FontDescriptorReader::GetStringList(const DataElement* e, std::vector<std::string>& out) {
    ElementPtr list;
    if (!GetList(e, list)) return false;
    for (const auto& item : Items(list.get())) out.push_back(Text(item.get()));
    return true;
}

bool FontDescriptorReader::GetIntList(const DataElement* e, std::vector<int>& out) {
    ElementPtr list;
    if (!GetList(e, list)) return false;
    for (const auto& item : Items(list.get())) {
        int v;
        if (!ParseInteger(Text(item.get()), v)) return Fail("Invalid Paramater Type");
        out.push_back(v);
    }
    return true;
}

bool FontDescriptorReader::GetNumberList(const DataElement* e, std::vector<double>& out) {
    ElementPtr list;
    if (!GetList(e, list)) return false;
    for (const auto& item : Items(list.get())) {
        double v;
        if (!ParseNumber(Text(item.get()), v)) return Fail("Invalid Paramater Type");
        out.push_back(v);
    }
    return true;
}

bool FontDescriptorReader::GetRect(const DataElement* e, Rect& out) {
    std::vector<int> v;
    if (!GetIntList(e, v)) return false;
    if (v.size() != 4) return Fail("Invalid Paramater Type");
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool FontDescriptorReader::GetChars(const DataElement* e, std::vector<int>& out) {
    std::vector<std::string> strings;
    if (!GetStringList(e, strings)) return false;
    for (const std::string& s : strings)
        out.push_back(s.size() == 1 ? static_cast<unsigned char>(s[0]) : -1);
    return true;
}

bool FontDescriptorReader::GetListOfLists(const DataElement* e, ElementPtr& out) {
    if (!e->isList) {
        const std::string& t = Text(e);
        const DataElement* def = LooksLikeValue(t) ? nullptr : data.FindDefine(t);
        if (!def || !def->isList) return Fail("Invalid Paramater Type");
        out = def->Duplicate();
        return true;
    }
    return ResolveList(e, out);
}

bool FontDescriptorReader::CmdDefine(const std::vector<ElementPtr>& p) {
    if (!Count(p, 2)) return false;
    if (p[0]->isList || LooksLikeValue(Text(p[0].get()))) return Fail("Invalid Paramater Type");
    const std::string name = Upper(Text(p[0].get()));
    ElementPtr value;
    if (p[1]->isList) {
        if (!ResolveList(p[1].get(), value)) return false;
    } else {
        const std::string& t = Text(p[1].get());
        const DataElement* def = LooksLikeValue(t) ? nullptr : data.FindDefine(t);
        value = def ? def->Duplicate() : std::make_unique<SingleDataElement>(t);
    }
    data.defines[name] = std::move(value);
    return true;
}

bool FontDescriptorReader::CmdCreateHorzSpanRectList(const std::vector<ElementPtr>& p) {
    if (!Count(p, 3)) return false;
    if (p[0]->isList || LooksLikeValue(Text(p[0].get()))) return Fail("Invalid Paramater Type");
    Rect r;
    std::vector<int> widths;
    if (!GetRect(p[1].get(), r) || !GetIntList(p[2].get(), widths)) return false;
    auto list = std::make_unique<ListDataElement>();
    long long sum = 0;
    for (int w : widths) {
        auto rect = std::make_unique<ListDataElement>();
        for (long long v : {(long long)r.x + sum, (long long)r.y, (long long)w, (long long)r.h})
            rect->values.push_back(std::make_unique<SingleDataElement>(std::to_string(v)));
        list->values.push_back(std::move(rect));
        sum += w;
    }
    data.defines[Upper(Text(p[0].get()))] = std::move(list);
    return true;
}

bool FontDescriptorReader::CmdSetCharMap(const std::vector<ElementPtr>& p) {
    std::vector<int> from, to;
    if (!Count(p, 2) || !GetChars(p[0].get(), from) || !GetChars(p[1].get(), to)) return false;
    if (from.size() != to.size()) return Fail("List Size Mismatch");
    bool bad = false;
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i] < 0 || to[i] < 0) {
            bad = true;
            continue;
        }
        data.charMap[from[i]] = uint8_t(to[i]);
    }
    return !bad || Fail("Invalid Paramater Type");
}

bool FontDescriptorReader::CmdCreateLayer(const std::vector<ElementPtr>& p, bool from) {
    if (!Count(p, from ? 2 : 1)) return false;
    if (p[0]->isList) return Fail("Invalid Paramater Type");
    FontLayer* source = nullptr;
    if (from && !GetLayer(p[1].get(), source)) return false;
    const std::string name = Upper(Text(p[0].get()));
    if (data.FindLayer(name)) return Fail("Layer Already Exists");
    FontLayer* layer = data.CreateLayer(name);
    if (source) *layer = *source;
    return true;
}

bool FontDescriptorReader::CmdLayerTags(const std::vector<ElementPtr>& p, bool required) {
    FontLayer* layer;
    std::vector<std::string> tags;
    if (!Count(p, 2) || !GetLayer(p[0].get(), layer) || !GetStringList(p[1].get(), tags))
        return false;
    auto& target = required ? layer->requiredTags : layer->excludedTags;
    for (const std::string& t : tags) target.push_back(Upper(t));
    return true;
}

bool FontDescriptorReader::CmdLayerPointRange(const std::vector<ElementPtr>& p) {
    FontLayer* layer;
    int lo, hi;
    if (!Count(p, 3) || !GetLayer(p[0].get(), layer) || !GetInt(p[1].get(), lo) ||
        !GetInt(p[2].get(), hi))
        return false;
    layer->minPointSize = lo;
    layer->maxPointSize = hi;
    return true;
}

bool FontDescriptorReader::CmdLayerInt(const std::vector<ElementPtr>& p, const std::string& cmd) {
    FontLayer* layer;
    int v;
    if (!Count(p, 2) || !GetLayer(p[0].get(), layer) || !GetInt(p[1].get(), v)) return false;
    if (cmd == "LAYERSETPOINTSIZE")
        layer->pointSize = v;
    else if (cmd == "LAYERSETDRAWMODE") {
        if (v != 0 && v != 1) return Fail("Invalid Paramater Type");
        layer->drawMode = v;
    } else if (cmd == "LAYERSETASCENT")
        layer->ascent = v;
    else if (cmd == "LAYERSETASCENTPADDING")
        layer->ascentPadding = v;
    else if (cmd == "LAYERSETLINESPACINGOFFSET")
        layer->lineSpacingOffset = v;
    else if (cmd == "LAYERSETSPACING")
        layer->spacing = v;
    else
        layer->baseOrder = v;
    return true;
}

namespace {

// The descriptor's directory joined with a relative path; "." and ".." components folded.
std::string JoinImagePath(const std::string& descriptor, const std::string& path) {
    const bool absolute = (path.size() > 1 && path[1] == ':') ||
                          (!path.empty() && (path[0] == '/' || path[0] == '\\'));
    if (absolute) return path;
    const size_t sep = descriptor.find_last_of("\\/");
    const std::string joined =
        (sep == std::string::npos ? std::string() : descriptor.substr(0, sep + 1)) + path;
    std::vector<std::string> parts;
    size_t start = 0;
    const bool rooted = !joined.empty() && (joined[0] == '/' || joined[0] == '\\');
    while (start <= joined.size()) {
        size_t end = joined.find_first_of("\\/", start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = rooted ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

}  // namespace

bool FontDescriptorReader::CmdLayerSetImage(const std::vector<ElementPtr>& p) {
    FontLayer* layer;
    std::string path;
    if (!Count(p, 2) || !GetLayer(p[0].get(), layer) || !GetString(p[1].get(), path)) return false;
    const std::string full = JoinImagePath(data.sourcePath, path);
    auto it = data.imageCache.find(full);
    if (it == data.imageCache.end()) {
        std::unique_ptr<MemoryImage> image = data.app ? data.app->LoadImageFile(full) : nullptr;
        if (!image) return Fail("Failed to Load Image");
        it = data.imageCache.emplace(full, std::move(image)).first;
    }
    layer->image = it->second.get();
    return true;
}

bool FontDescriptorReader::CmdLayerSetColor(const std::vector<ElementPtr>& p, bool mult) {
    FontLayer* layer;
    std::vector<double> v;
    if (!Count(p, 2) || !GetLayer(p[0].get(), layer) || !GetNumberList(p[1].get(), v)) return false;
    if (v.size() != 4) return Fail("Invalid Paramater Type");
    int* target = mult ? layer->colorMult : layer->colorAdd;
    for (int i = 0; i < 4; ++i)
        target[i] = int(std::clamp(v[size_t(i)] * 255.0, double(INT_MIN), double(INT_MAX)));
    return true;
}

bool FontDescriptorReader::CmdLayerSetOffset(const std::vector<ElementPtr>& p) {
    FontLayer* layer;
    std::vector<int> v;
    if (!Count(p, 2) || !GetLayer(p[0].get(), layer) || !GetIntList(p[1].get(), v)) return false;
    if (v.size() != 2) return Fail("Invalid Paramater Type");
    layer->offsetX = v[0];
    layer->offsetY = v[1];
    return true;
}

bool FontDescriptorReader::CmdLayerSetCharInts(const std::vector<ElementPtr>& p, bool widths) {
    FontLayer* layer;
    std::vector<int> chars, values;
    if (!Count(p, 3) || !GetLayer(p[0].get(), layer) || !GetChars(p[1].get(), chars) ||
        !GetIntList(p[2].get(), values))
        return false;
    if (chars.size() != values.size()) return Fail("List Size Mismatch");
    bool bad = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] < 0) {
            bad = true;
            continue;
        }
        (widths ? layer->glyphs[chars[i]].width : layer->glyphs[chars[i]].order) = values[i];
    }
    return !bad || Fail("Invalid Paramater Type");
}

bool FontDescriptorReader::CmdLayerSetImageMap(const std::vector<ElementPtr>& p) {
    FontLayer* layer;
    std::vector<int> chars;
    ElementPtr rects;
    if (!Count(p, 3) || !GetLayer(p[0].get(), layer) || !GetChars(p[1].get(), chars) ||
        !GetListOfLists(p[2].get(), rects))
        return false;
    const auto& items = Items(rects.get());
    if (chars.size() != items.size()) return Fail("List Size Mismatch");
    if (!layer->image) return Fail("Layer image not set");
    bool bad = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> v;
        bool shaped = items[i]->isList && Items(items[i].get()).size() == 4;
        if (shaped)
            for (const auto& n : Items(items[i].get())) {
                int k;
                if (n->isList || !ParseInteger(Text(n.get()), k)) {
                    shaped = false;
                    break;
                }
                v.push_back(k);
            }
        if (!shaped || chars[i] < 0) {
            bad = true;
            continue;
        }
        const Rect r(v[0], v[1], v[2], v[3]);
        if (r.x < 0 || r.y < 0 || (long long)r.x + r.w > layer->image->width ||
            (long long)r.y + r.h > layer->image->height)
            return Fail("Image rectangle out of bounds");
        layer->glyphs[chars[i]].imageRect = r;
    }
    layer->ComputeDefaultHeight();
    return !bad || Fail("Invalid Paramater Type");
}

bool FontDescriptorReader::CmdLayerSetCharOffsets(const std::vector<ElementPtr>& p) {
    FontLayer* layer;
    std::vector<int> chars;
    ElementPtr pairs;
    if (!Count(p, 3) || !GetLayer(p[0].get(), layer) || !GetChars(p[1].get(), chars) ||
        !GetListOfLists(p[2].get(), pairs))
        return false;
    const auto& items = Items(pairs.get());
    if (chars.size() != items.size()) return Fail("List Size Mismatch");
    bool bad = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        int x = 0, y = 0;
        const bool shaped = items[i]->isList && Items(items[i].get()).size() == 2 &&
                            !Items(items[i].get())[0]->isList &&
                            !Items(items[i].get())[1]->isList &&
                            ParseInteger(Text(Items(items[i].get())[0].get()), x) &&
                            ParseInteger(Text(Items(items[i].get())[1].get()), y);
        if (!shaped || chars[i] < 0) {
            bad = true;
            continue;
        }
        layer->glyphs[chars[i]].offsetX = x;
        layer->glyphs[chars[i]].offsetY = y;
    }
    return !bad || Fail("Invalid Paramater Type");
}

bool FontDescriptorReader::CmdLayerSetKerningPairs(const std::vector<ElementPtr>& p) {
    FontLayer* layer;
    std::vector<std::string> pairs;
    std::vector<int> values;
    if (!Count(p, 3) || !GetLayer(p[0].get(), layer) || !GetStringList(p[1].get(), pairs) ||
        !GetIntList(p[2].get(), values))
        return false;
    if (pairs.size() != values.size()) return Fail("List Size Mismatch");
    bool bad = false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].size() != 2) {
            bad = true;
            continue;
        }
        const auto first = static_cast<unsigned char>(pairs[i][0]);
        const auto second = static_cast<unsigned char>(pairs[i][1]);
        layer->glyphs[first].kerning[second] = int8_t(uint8_t(values[i] & 0xFF));
    }
    return !bad || Fail("Invalid Paramater Type");
}

// FontData reading entry points.

bool FontData::ReadDescriptor(const std::string& path) {
    errorPrefix = "Font Descriptor Error in " + path + "\r\n";
    sourcePath = path;
    std::string text;
    if (!ReadRegularFile(path, kMaxDescriptorBytes, text)) return false;
    return ReadDescriptorText(text, path);
}

bool FontData::ReadDescriptorText(const std::string& text, const std::string& path) {
    errorPrefix = "Font Descriptor Error in " + path + "\r\n";
    sourcePath = path;
    FontDescriptorReader reader(*this);
    loaded = reader.Read(text);
    currentContext.clear();
    return loaded;
}

}  // namespace Vexa

// cWordOutliner: turns the <text> elements of an SVG document into <path> outlines of the DejaVu faces.
#include "tools/datagen/cWordOutliner.h"

#include "tools/datagen/cUtf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
// Where the pen puts a glyph's outline in the document: x = originX + units * scale, y = originY - units
// * scale (font units point up, the document's down).
struct Pen
{
    std::string* path;
    double originX;
    double originY;
    double scale;
};

// Writes one point with two decimals and flips y. With originX 10, originY 50 and scale 0.01, the
// point (100, 700) becomes " 11.00 43.00".
void AddPoint(Pen& pen, const FT_Vector* point)
{
    char text[64];
    std::snprintf(text, sizeof text, " %.2f %.2f", pen.originX + double(point->x) * pen.scale,
                  pen.originY - double(point->y) * pen.scale);
    *pen.path += text;
}

// FreeType calls this at the start of each contour. A non-empty path means a contour of this glyph
// or an earlier one is still open, so Z closes it first. Only the very first command gets no
// leading blank.
int MoveTo(const FT_Vector* to, void* user)
{
    Pen& pen = *static_cast<Pen*>(user);
    if (!pen.path->empty())
        *pen.path += " Z";
    *pen.path += pen.path->empty() ? "M" : " M";
    AddPoint(pen, to);
    // Returning 0 lets FT_Outline_Decompose go on to the next segment. The same holds in the other
    // three callbacks.
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    Pen& pen = *static_cast<Pen*>(user);
    *pen.path += " L";
    AddPoint(pen, to);
    return 0;
}

// A quadratic segment becomes an SVG Q: the control point, then the end point.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    Pen& pen = *static_cast<Pen*>(user);
    *pen.path += " Q";
    AddPoint(pen, control);
    AddPoint(pen, to);
    return 0;
}

// A cubic segment becomes an SVG C: two control points, then the end point.
int CubicTo(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user)
{
    Pen& pen = *static_cast<Pen*>(user);
    *pen.path += " C";
    AddPoint(pen, first);
    AddPoint(pen, second);
    AddPoint(pen, to);
    return 0;
}

// Replaces the five predefined entities while scanning left to right. Any other '&' sequence,
// numeric references included, is copied as it is. The output is not scanned again, so "&amp;lt;"
// becomes "&lt;" rather than "<".
std::string Unescaped(const std::string& text)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string plain;
    for (size_t at = 0; at < text.size();)
    {
        bool replaced = false;
        for (const auto& [entity, character] : kEntities)
        {
            const std::string name = entity;
            if (text.compare(at, name.size(), name) == 0)
            {
                plain += character;
                at += name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            plain += text[at++];
    }
    return plain;
}

// Strips blanks, tabs, CR and LF at both ends. Text made only of these becomes empty.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Succeeds only when strtod uses up the whole text. "12px" and "" fail.
bool IsNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}
} // namespace

// Each face is released before the library that created it.
cWordOutliner::~cWordOutliner()
{
    for (auto& [name, face] : faces)
        FT_Done_Face(face);
    if (library)
        FT_Done_FreeType(library);
}

// tag is everything between "<text" and '>'. The name is all the text up to '=', trimmed. The
// quote must follow '=' directly and is closed by the next matching quote. Values keep their
// entities encoded. It fails on a name without '=' or a missing or unclosed quote.
bool cWordOutliner::ParseAttributes(const std::string& tag, std::vector<Attribute>& attributes)
{
    attributes.clear();
    for (size_t at = 0; at < tag.size();)
    {
        while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at])))
            ++at;
        if (at >= tag.size())
            break;
        const size_t equals = tag.find('=', at);
        if (equals == std::string::npos || equals + 1 >= tag.size())
            return false;
        const char quote = tag[equals + 1];
        const size_t close = tag.find(quote, equals + 2);
        if ((quote != '"' && quote != '\'') || close == std::string::npos)
            return false;
        attributes.push_back(
            {Trimmed(tag.substr(at, equals - at)), tag.substr(equals + 2, close - equals - 2)});
        at = close + 1;
    }
    return true;
}

// The file name is the family with its blanks removed. "DejaVu Sans" bold italic tries
// "DejaVuSans-BoldItalic.ttf", then "DejaVuSans-BoldOblique.ttf". Bold upright is
// "DejaVuSans-Bold.ttf" and regular is "DejaVuSans.ttf". The FreeType library is started on the
// first call.
FT_FaceRec_* cWordOutliner::Face(const std::string& family, bool bold, bool italic, std::string& error)
{
    std::string base;
    for (char c : family)
    {
        if (c != ' ')
            base += c;
    }
    // DejaVu names its slanted serif faces "Italic" and its sans faces "Oblique".
    std::vector<std::string> files;
    const std::string weight = bold ? "Bold" : "";
    if (italic)
    {
        files = {base + "-" + weight + "Italic.ttf", base + "-" + weight + "Oblique.ttf"};
    }
    else
    {
        files = {bold ? base + "-Bold.ttf" : base + ".ttf"};
    }
    if (!library && FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType cannot start.";
        return nullptr;
    }
    for (const std::string& file : files)
    {
        // Opened faces are cached by file name, so each file is loaded at most once per outliner.
        // The destructor releases them.
        const auto known = faces.find(file);
        if (known != faces.end())
            return known->second;
        const std::string path = folder + "/" + file;
        // A family name no file can have (too long, say) is a family without a face, not a fault.
        std::error_code fault;
        // This form of exists does not throw. A failed check counts as a missing file and moves on
        // to the next candidate.
        if (!std::filesystem::exists(path, fault))
            continue;
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        {
            error = "Cannot open the font face '" + path + "'.";
            return nullptr;
        }
        faces[file] = face;
        return face;
    }
    error = "No face file for the font family '" + family + "' in '" + folder + "' (looked for " + files[0] +
            ").";
    return nullptr;
}

// x and y default to 0 and the anchor to start. If an attribute repeats, the later one wins.
// Unknown attributes are copied into passed as name="value", with their values still
// entity-encoded. The element is then measured, for the anchor, and outlined.
bool cWordOutliner::OutlineOne(const std::vector<Attribute>& attributes, const std::string& content,
                               std::string& path, std::string& error)
{
    double x = 0.0;
    double y = 0.0;
    double size = 0.0;
    double spacing = 0.0;
    std::string family;
    std::string anchor = "start";
    bool bold = false;
    bool italic = false;
    std::string passed;
    for (const Attribute& attribute : attributes)
    {
        const std::string& name = attribute.name;
        const std::string& value = attribute.value;
        bool ok = true;
        if (name == "x")
            ok = IsNumber(value, x);
        else if (name == "y")
            ok = IsNumber(value, y);
        else if (name == "font-size")
            ok = IsNumber(value, size) && size > 0.0;
        else if (name == "letter-spacing")
            ok = IsNumber(value, spacing);
        else if (name == "font-family")
            family = value;
        else if (name == "font-weight")
            bold = value == "bold" || value == "700" || value == "800" || value == "900";
        else if (name == "font-style")
            italic = value == "italic" || value == "oblique";
        else if (name == "text-anchor")
            anchor = value;
        else
            passed += " " + name + "=\"" + value + "\"";
        if (!ok)
        {
            error = "the text's " + name + " '" + value + "' is not a number it can use.";
            return false;
        }
    }
    // size stays 0 when font-size is absent, since a given font-size must already be above 0.
    if (family.empty() || size <= 0.0)
    {
        error = "a text needs its own font-family and font-size (they are not taken from a group).";
        return false;
    }
    if (anchor != "start" && anchor != "middle" && anchor != "end")
    {
        error = "the text-anchor '" + anchor + "' is not start, middle or end.";
        return false;
    }
    FT_Face face = Face(family, bold, italic, error);
    if (!face)
        return false;
    std::vector<uint32_t> codes;
    size_t badAt = 0;
    // Blanks around the content are dropped before entities are decoded. Blanks inside the text
    // stay and advance the pen like any glyph.
    if (!cUtf8::Decode(Unescaped(Trimmed(content)), codes, badAt))
    {
        error = "the text is not UTF-8.";
        return false;
    }
    // Converts font units to document units. For example, font-size 64 with 2048 units per em
    // gives 0.03125.
    const double scale = size / double(face->units_per_EM);
    // First the advances, for the anchor; then the outlines.
    std::vector<FT_UInt> glyphs;
    std::vector<double> penAt;
    double pen = 0.0;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(codes[i]));
        // Index 0 is the face's missing glyph, so a code the face lacks is an error rather than a
        // drawn box.
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
        {
            error =
                "the face of '" + family + "' has no glyph for the code " + std::to_string(codes[i]) + ".";
            return false;
        }
        // The kerning of the previous glyph and this one, in font units. It shifts this glyph's
        // pen position before that position is recorded.
        if (!glyphs.empty() && FT_HAS_KERNING(face))
        {
            FT_Vector kerning{0, 0};
            FT_Get_Kerning(face, glyphs.back(), glyph, FT_KERNING_UNSCALED, &kerning);
            pen += double(kerning.x) * scale;
        }
        glyphs.push_back(glyph);
        penAt.push_back(pen);
        // letter-spacing goes only between letters, so the anchored width has no trailing space.
        // Three glyphs of 500 units at scale 0.02 with spacing 1 give pen = 10 + 1 + 10 + 1 + 10 =
        // 32.
        pen += double(face->glyph->advance.x) * scale + (i + 1 < codes.size() ? spacing : 0.0);
    }
    // With x = 100 and width 32: middle starts at 84, end at 68, start at 100.
    const double start = anchor == "middle" ? x - pen / 2.0 : anchor == "end" ? x - pen : x;
    std::string outline;
    FT_Outline_Funcs functions{};
    functions.move_to = MoveTo;
    functions.line_to = LineTo;
    functions.conic_to = ConicTo;
    functions.cubic_to = CubicTo;
    // Each glyph is loaded again because the glyph slot holds only the glyph loaded last.
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        if (FT_Load_Glyph(face, glyphs[i], FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        {
            error = "the face of '" + family + "' has no outline for a glyph.";
            return false;
        }
        // Each glyph is drawn at its measured offset from start, on the baseline y.
        Pen where{&outline, start + penAt[i], y, scale};
        FT_Outline_Decompose(&face->glyph->outline, &functions, &where);
    }
    // Closes the last contour. MoveTo closes every earlier one.
    if (!outline.empty())
        outline += " Z";
    // A text whose glyphs have no contours, such as blanks only, gives an empty d.
    path = "<path d=\"" + outline + "\"" + passed + "/>";
    return true;
}

// Matches "<text" only when whitespace or '>' follows, so "<textPath" is skipped. Everything
// between text elements is copied unchanged, and each element becomes one path. The first failure
// stops the scan with its reason in error.
bool cWordOutliner::Outline(const std::string& document, std::string& result, std::string& error)
{
    result.clear();
    size_t at = 0;
    for (;;)
    {
        size_t open = document.find("<text", at);
        while (open != std::string::npos && open + 5 < document.size() &&
               !std::isspace(static_cast<unsigned char>(document[open + 5])) && document[open + 5] != '>')
            open = document.find("<text", open + 5);
        if (open == std::string::npos)
            break;
        const size_t tagEnd = document.find('>', open);
        // The search for </text> starts after the opening tag's '>'. A tag with no '>' is also
        // reported as not closed.
        const size_t close = tagEnd == std::string::npos ? tagEnd : document.find("</text>", tagEnd);
        if (close == std::string::npos)
        {
            error = "a text element is not closed with </text>.";
            return false;
        }
        const std::string content = document.substr(tagEnd + 1, close - tagEnd - 1);
        if (content.find('<') != std::string::npos)
        {
            error = "a text element holds other elements; write one text per run of letters.";
            return false;
        }
        std::vector<Attribute> attributes;
        // The attribute text starts 5 characters after the '<', just past "<text".
        if (!ParseAttributes(document.substr(open + 5, tagEnd - open - 5), attributes))
        {
            error = "the attributes of a text element cannot be read.";
            return false;
        }
        std::string path;
        if (!OutlineOne(attributes, content, path, error))
            return false;
        result += document.substr(at, open - at) + path;
        // Skips the 7 characters of "</text>".
        at = close + 7;
    }
    result += document.substr(at);
    return true;
}

// cSvgComposer: puts a picture's SVG layers together into the one document librsvg draws.
#include "tools/datagen/cSvgComposer.h"

#include "tools/datagen/cSourceFile.h"
#include "tools/datagen/cSvgRenderer.h"
#include "tools/datagen/cWordOutliner.h"

#include <cstdio>

namespace
{
std::string Base64(const std::string& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Every 3 bytes become 4 characters, and a short last group is padded to 4; for example, 4
    // bytes reserve (6 / 3) * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3)
    {
        const size_t left = bytes.size() - at;
        // Each byte is cast through uint8_t so that a char above 127 does not sign-extend into the
        // upper bits; bytes past the end count as zero.
        const uint32_t group = uint32_t(uint8_t(bytes[at])) << 16 |
                               (left > 1 ? uint32_t(uint8_t(bytes[at + 1])) << 8 : 0) |
                               (left > 2 ? uint32_t(uint8_t(bytes[at + 2])) : 0);
        text += kDigits[(group >> 18) & 63];
        text += kDigits[(group >> 12) & 63];
        // With one byte left, only two digits carry data and "==" follows; with two bytes left, a
        // single '=' follows.
        text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

// The end of the start tag that begins at open: the first '>' outside quoted attribute values.
size_t TagEnd(const std::string& text, size_t open)
{
    char quote = 0;
    for (size_t at = open; at < text.size(); ++at)
    {
        const char c = text[at];
        // Inside a quoted value every character, '>' included, is skipped until the same quote
        // mark closes it, so a '"' inside '...' does not end the value.
        if (quote)
        {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return at;
    }
    return std::string::npos;
}

std::string Number(double value)
{
    char text[32];
    // %g drops trailing zeros, so 64 becomes "64" and 0.5 becomes "0.5"; it keeps six significant
    // digits.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
} // namespace

bool cSvgComposer::Inner(const std::string& file, std::string& content)
{
    size_t open = file.find("<svg");
    // Skip a "<svg" inside the XML declaration or a comment: the root is the first element tag.
    while (open != std::string::npos)
    {
        // The nearest "<!--" before the candidate is found first; if its "-->" lies before the
        // candidate, that comment is already closed and the candidate stands. Otherwise, including
        // an unclosed comment (npos is never below open), the search moves past it.
        const size_t comment = file.rfind("<!--", open);
        if (comment == std::string::npos || file.find("-->", comment) < open)
            break;
        open = file.find("<svg", open + 4);
    }
    if (open == std::string::npos)
        return false;
    const size_t end = TagEnd(file, open);
    // The last "</svg>" is taken as the root's end, so nested <svg> elements inside a layer stay
    // in the content.
    const size_t close = file.rfind("</svg>");
    if (end == std::string::npos || close == std::string::npos || close < end)
        return false;
    content = file.substr(end + 1, close - end - 1);
    return true;
}

bool cSvgComposer::Layer(const std::string& layer, std::string& content, std::string& error)
{
    // Only layers that were read successfully are cached, so a layer shared by several pictures is
    // read and parsed once per composer.
    const auto known = layers.find(layer);
    if (known != layers.end())
    {
        content = known->second;
        return true;
    }
    const std::string path = folder + "/" + layer;
    std::string file;
    if (!cSourceFile::Read(path, file))
    {
        error = "Cannot read the layer '" + path + "'.";
        return false;
    }
    if (!Inner(file, content))
    {
        error = "The layer '" + path + "' has no root <svg> element.";
        return false;
    }
    layers[layer] = content;
    return true;
}

bool cSvgComposer::Embed(std::string& document, std::string& error)
{
    const std::string mark = "picture:";
    // Each reference runs from "picture:" to the next quote of either kind;
    // href="picture:GUI/bugs/ant" gives the name "GUI/bugs/ant".
    for (size_t at = document.find(mark); at != std::string::npos; at = document.find(mark, at))
    {
        const size_t end = document.find_first_of("\"'", at);
        if (end == std::string::npos)
        {
            error = "A picture reference is not closed by a quote.";
            return false;
        }
        const std::string name = document.substr(at + mark.size(), end - at - mark.size());
        auto uri = embedded.find(name);
        if (uri == embedded.end())
        {
            // An empty PictureSource is treated like a picture that does not exist.
            const cImage* picture = source ? source(name) : nullptr;
            if (!picture)
            {
                error = "The picture '" + name + "' is not made before the picture that shows it.";
                return false;
            }
            // Each named picture is encoded to PNG once, and its data URI is reused for every
            // later reference in this and later documents.
            uri = embedded.emplace(name, "data:image/png;base64," + Base64(cSvgRenderer::EncodePng(*picture)))
                      .first;
        }
        // Only "picture:name" is replaced; the closing quote stays, so the attribute remains well
        // formed.
        document.replace(at, end - at, uri->second);
        // The search resumes just past the inserted URI instead of scanning the long base64 text
        // again.
        at += uri->second.size();
    }
    return true;
}

bool cSvgComposer::Compose(const cPictureList::Picture& picture, std::string& document, std::string& error)
{
    std::string body;
    // Layer contents are concatenated in list order, so definitions in earlier layers come before
    // the layers that use them by "#id".
    for (const std::string& layer : picture.layers)
    {
        std::string content;
        if (!Layer(layer, content, error))
            return false;
        body += content;
    }
    // width and height are in pixels and the viewBox is in picture units;
    // preserveAspectRatio="none" stretches the units to the pixel size when their proportions
    // differ.
    std::string composed =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"" +
        std::to_string(picture.imageWidth) + "\" height=\"" + std::to_string(picture.imageHeight) +
        "\" viewBox=\"0 0 " + Number(picture.unitsWidth) + " " + Number(picture.unitsHeight) +
        "\" preserveAspectRatio=\"none\">" + body + "</svg>\n";
    // Picture references are embedded before outlining, so the outliner receives the document with
    // its data URIs already in place.
    if (!Embed(composed, error))
        return false;
    return outliner.Outline(composed, document, error);
}

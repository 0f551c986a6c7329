// cWordOutliner: turns the <text> elements of an SVG document into <path> outlines of the DejaVu faces.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// The word marks of the logos are written as plain SVG text, so that an editor shows them; the tool draws
// them from the font files of the game's fonts instead of whatever face the machine's font search would
// pick. A text element takes:
//
//   x, y             the pen's start on the baseline
//   font-family      "DejaVu Serif", "DejaVu Sans", "DejaVu Sans Condensed", ... (the face file's name
//                    without blanks)
//   font-weight      "bold" picks the bold face, font-style "italic" the italic or oblique one
//   font-size        the em in the document's units
//   text-anchor      start, middle or end
//   letter-spacing   extra advance after each letter, in the document's units
//
// Every other attribute (fill, stroke, class, transform, filter, ...) passes to the path as it is. The
// text is plain: no child elements; the five XML entities are understood.
class cWordOutliner
{
public:
    explicit cWordOutliner(const std::string& faceFolder) : folder(faceFolder) {}
    cWordOutliner(const cWordOutliner&) = delete;
    cWordOutliner& operator=(const cWordOutliner&) = delete;
    ~cWordOutliner();

    // The document with each text element replaced by its outline; false with the reason in error.
    bool Outline(const std::string& document, std::string& result, std::string& error);

private:
    struct Attribute
    {
        std::string name;
        std::string value;
    };
    bool OutlineOne(const std::vector<Attribute>& attributes, const std::string& content, std::string& path,
                    std::string& error);
    FT_FaceRec_* Face(const std::string& family, bool bold, bool italic, std::string& error);
    static bool ParseAttributes(const std::string& tag, std::vector<Attribute>& attributes);

    std::string folder;
    FT_LibraryRec_* library = nullptr;
    std::map<std::string, FT_FaceRec_*> faces;
};

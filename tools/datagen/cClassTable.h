// cClassTable: the bug classes' numbers as one hand-written table, a row per class.
#pragma once

#include <map>
#include <string>
#include <vector>

// The format, "#" starting a comment:
//
//   columns Price ReloadTime Priority Mass ...   the property each column sets, by the game's name
//   ant     6     3          0        1    ...   a class and its values; "-" leaves the property unset
//   set bee WaveAmplitude 15                     a value of one class that no column gives
//
// "Price", "ReloadTime" and "Priority" are what a class costs to buy; a class without a price is not
// for sale (the ticks, which only ride the heroes) and gets no catalogue entry. Every other column is a
// property of the bug itself.
class cClassTable
{
public:
    struct Value
    {
        std::string property;
        std::string value; // as written: a number, or a text for a text property
    };
    struct Row
    {
        std::string name;
        std::vector<Value> values; // in column order, then the "set" lines
        int line = 0;
    };

    // What the catalogue entry of a class holds (the rest belongs to the bug).
    static bool IsPurchaseProperty(const std::string& property);
    // Whether the bug or its catalogue entry has a property of that name.
    static bool IsKnownProperty(const std::string& property);
    static bool IsTextProperty(const std::string& property);

    bool Parse(const std::string& text, const std::string& fileName);
    bool Load(const std::string& path);
    const std::vector<Row>& GetRows() const { return rows; }
    const Row* Find(const std::string& name) const;
    const std::string& GetError() const { return error; }

private:
    bool ParseColumns(const std::vector<std::string>& words, int line);
    bool ParseRow(const std::vector<std::string>& words, int line);
    bool ParseSet(const std::vector<std::string>& words, int line);
    bool CheckValue(const std::string& property, const std::string& value, int line);
    bool Fail(int line, const std::string& message);

    std::string file;
    std::vector<std::string> columns;
    std::vector<Row> rows;
    std::string error;
};

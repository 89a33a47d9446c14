/*
 * Bounds the HTML of a help file so that a simple text layout can show it, and words the messages
 * about it. SimplifiedHelpMarkup makes one pass with a Simplifier: Run cuts the input into text,
 * comments and tags, Handle sorts each tag by its Element, and tags that stay are written through
 * Keep. Nesting counters and a stack of open tables carry the state from tag to tag, while flags
 * in HelpSimplification record what was altered for HelpSimplificationNotice to report.
 * WithBreakableWords is a separate pass that puts break points into long runs of text.
 */
#include "platform/help_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The elements a help file may use (what the help window's text layout knows).
enum class Element { None, Void, Container, OptionalEnd, Table, TablePart, Row, Cell, Dropped, Skipped };

// The lookup is exact, so the name must already be in lower case, as ParseTag leaves it. A name
// that is not in the table gives None, which makes Handle drop the tag and keep its text.
Element KindOf(std::string_view name) {
    static const std::map<std::string_view, Element> kinds = {
        {"br", Element::Void},         {"hr", Element::Void},          {"img", Element::Void},
        {"meta", Element::Void},       {"a", Element::Container},      {"address", Element::Container},
        {"b", Element::Container},     {"big", Element::Container},    {"blockquote", Element::Container},
        {"body", Element::Container},  {"center", Element::Container}, {"cite", Element::Container},
        {"code", Element::Container},  {"dfn", Element::Container},    {"div", Element::Container},
        {"dl", Element::Container},    {"em", Element::Container},     {"font", Element::Container},
        {"h1", Element::Container},    {"h2", Element::Container},     {"h3", Element::Container},
        {"h4", Element::Container},    {"h5", Element::Container},     {"h6", Element::Container},
        {"head", Element::Container},  {"html", Element::Container},   {"i", Element::Container},
        {"kbd", Element::Container},   {"nobr", Element::Container},   {"ol", Element::Container},
        {"pre", Element::Container},   {"s", Element::Container},      {"samp", Element::Container},
        {"small", Element::Container}, {"span", Element::Container},   {"strong", Element::Container},
        {"sub", Element::Container},   {"sup", Element::Container},    {"title", Element::Container},
        {"tt", Element::Container},    {"u", Element::Container},      {"ul", Element::Container},
        {"var", Element::Container},   {"p", Element::OptionalEnd},    {"li", Element::OptionalEnd},
        {"dt", Element::OptionalEnd},  {"dd", Element::OptionalEnd},   {"table", Element::Table},
        {"thead", Element::TablePart}, {"tbody", Element::TablePart},  {"tfoot", Element::TablePart},
        {"tr", Element::Row},          {"td", Element::Cell},          {"th", Element::Cell},
        {"style", Element::Skipped},   {"script", Element::Skipped},   {"link", Element::Dropped},
    };
    auto it = kinds.find(name);
    return it == kinds.end() ? Element::None : it->second;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for a negative char, which a byte above 0x7F can
    // be.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Attribute {
    std::string name;  // lower case
    std::string value;
    // Tells a bare attribute such as nowrap from one with an empty value, so that TagText writes
    // each back in its own form.
    bool hasValue = false;
};

// One tag, taken apart: "<", an optional "/", the name, the attributes, ">".
struct Tag {
    bool closing = false;
    std::string name;  // lower case
    std::vector<Attribute> attributes;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Reads the tag whose text is html[start, end) ("<" to ">" both included).
Tag ParseTag(std::string_view text) {
    Tag tag;
    // n is the index of the closing '>', so no loop below reads it as part of a name or value; i
    // starts past the '<'.
    size_t i = 1, n = text.size() - 1;
    if (i < n && text[i] == '/') tag.closing = true, ++i;
    size_t nameStart = i;
    while (i < n && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    tag.name = Lower(text.substr(nameStart, i - nameStart));
    while (i < n) {
        while (i < n && (IsSpace(text[i]) || text[i] == '/')) ++i;
        size_t a = i;
        while (i < n && !IsSpace(text[i]) && text[i] != '=' && text[i] != '/') ++i;
        // Nothing was read, either because the tag is at its end or because a '=' stands where a
        // name should. Stepping over that character keeps the loop moving.
        if (i == a) {
            ++i;
            continue;
        }
        Attribute attr;
        attr.name = Lower(text.substr(a, i - a));
        while (i < n && IsSpace(text[i])) ++i;
        if (i < n && text[i] == '=') {
            ++i;
            while (i < n && IsSpace(text[i])) ++i;
            attr.hasValue = true;
            if (i < n && (text[i] == '"' || text[i] == '\'')) {
                char q = text[i++];
                size_t v = i;
                while (i < n && text[i] != q) ++i;
                attr.value = std::string(text.substr(v, i - v));
                // Steps over the closing quote; when the quote is missing, the value has run up to
                // the '>' and there is nothing to step over.
                if (i < n) ++i;
            } else {
                size_t v = i;
                while (i < n && !IsSpace(text[i])) ++i;
                attr.value = std::string(text.substr(v, i - v));
            }
        }
        tag.attributes.push_back(std::move(attr));
    }
    return tag;
}

// Writes a tag anew from its parts: names in lower case, one space between attributes, every value
// in double quotes. Spacing and a trailing '/' of the source are lost, so Keep uses it only for a
// tag that has changed.
std::string TagText(const Tag& tag) {
    std::string out = tag.closing ? "</" : "<";
    out += tag.name;
    for (const Attribute& a : tag.attributes) {
        out += ' ';
        out += a.name;
        if (!a.hasValue) continue;
        out += "=\"";
        // A value that stood in single quotes may hold a double quote, which would end the value
        // early in the new text.
        for (char c : a.value) out += c == '"' ? std::string("&quot;") : std::string(1, c);
        out += '"';
    }
    out += '>';
    return out;
}

// The value of a length attribute within [lo, hi] (a percentage within 100); false when
// it was changed. A value that is no number is left to the layout, which ignores it.
bool ClampNumber(std::string* value, long lo, long hi) {
    const char* s = value->c_str();
    while (IsSpace(*s)) ++s;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // No digits were found, so there is nothing to clamp and the value stays as it is.
    if (end == s) return true;
    bool percent = *end == '%';
    // A percentage has its own upper limit: with hi at 1000, "150" stays but "150%" becomes
    // "100%". A value that is rewritten loses whatever followed the number, so "5000px" becomes
    // "1000".
    long top = percent ? 100 : hi;
    long clamped = std::clamp(v, lo, top);
    // A number beyond a long reads as its end; any sign or digits after it change nothing.
    if (clamped == v && std::string_view(s, size_t(end - s)).size() < 12) return true;
    *value = std::to_string(clamped) + (percent ? "%" : "");
    return false;
}

// The state of one open table. Each level has its own, so after an inner table ends, the outer one
// still knows whether the row and cell around it were kept and treats their end tags alike.
struct TableState {
    bool kept = true;    // false: flattened, its tags left out
    // Counts the rows left out as well as those kept.
    int rows = 0;
    int columns = 0;     // of the row being read, counting spans
    // Both flags start true, so a cell that comes before any row tag is still kept.
    bool rowKept = true;
    bool cellKept = true;
};

class Simplifier {
public:
    // Keeps a reference to *what, which must not be null and must outlive this object.
    explicit Simplifier(HelpSimplification* what) : what_(*what) {}

    // Consumes the object: the result is moved out and the counters are not reset, so each text
    // needs a new Simplifier.
    std::string Run(const std::string& html) {
        out_.reserve(html.size());
        size_t i = 0, n = html.size();
        while (i < n) {
            size_t lt = html.find('<', i);
            if (lt == std::string::npos) lt = n;
            // Text is copied only outside a style sheet or script; the same test guards each
            // output in this loop.
            if (skipping_.empty()) out_.append(html, i, lt - i);
            if (lt == n) break;
            if (html.compare(lt, 4, "<!--") == 0) {
                size_t end = html.find("-->", lt + 4);
                // A comment without an end runs to the end of the input. Comments are handled
                // before the search for '>', since they may hold tags of their own.
                end = end == std::string::npos ? n : end + 3;
                if (skipping_.empty()) out_.append(html, lt, end - lt);
                i = end;
                continue;
            }
            size_t gt = html.find('>', lt + 1);
            if (gt == std::string::npos) break;  // an unclosed tag at the end: left out
            const std::string_view text(html.data() + lt, gt + 1 - lt);
            const bool named = lt + 1 < n && (std::isalpha(static_cast<unsigned char>(html[lt + 1])) ||
                                              (html[lt + 1] == '/' && lt + 2 < n &&
                                               std::isalpha(static_cast<unsigned char>(html[lt + 2]))));
            if (html[lt + 1] == '!' || html[lt + 1] == '?') {
                if (skipping_.empty()) out_.append(text);  // a declaration
            } else if (!named) {
                if (skipping_.empty()) out_ += "&lt;";  // a lone '<' is text
                // Goes on right after the '<' and not after the '>', which may belong to a later
                // tag: in "a < b <i>" the '>' found is that of <i>, and <i> must still be read.
                i = lt + 1;
                continue;
            } else {
                Handle(text);
            }
            i = gt + 1;
        }
        return std::move(out_);
    }

private:
    void Handle(std::string_view text) {
        Tag tag = ParseTag(text);
        Element kind = KindOf(tag.name);
        // Tested before the kind is looked at, so that markup inside a script string neither
        // reaches the output nor touches the nesting counts.
        if (!skipping_.empty()) {
            // Inside a style sheet or script: only its end counts.
            if (tag.closing && tag.name == skipping_) skipping_.clear();
            return;
        }
        switch (kind) {
            case Element::None: return;  // not of the subset: its text stays
            case Element::Dropped: what_.stylesDropped = true; return;
            case Element::Skipped:
                what_.stylesDropped = true;
                // An end tag without a start must not begin skipping, or the rest of the file
                // would be lost.
                if (!tag.closing) skipping_ = tag.name;
                return;
            case Element::Void:
            // These may stand without an end tag, so they are not counted as nesting; a list of
            // unclosed <li> would otherwise use up the depth.
            case Element::OptionalEnd: Keep(text, tag); return;
            case Element::Container: Container(text, tag); return;
            case Element::Table: Table(text, tag); return;
            case Element::TablePart:
                if (!tables_.empty() && tables_.back().kept) Keep(text, tag);
                return;
            case Element::Row: Row(text, tag); return;
            case Element::Cell: Cell(text, tag); return;
        }
    }

    // Copies a tag, its attributes bounded; the text as it was when nothing changed.
    void Keep(std::string_view text, Tag& tag) {
        bool same = true;
        auto& attrs = tag.attributes;
        for (auto it = attrs.begin(); it != attrs.end();) {
            const std::string& a = it->name;
            // The prefix test catches event handlers such as onclick; names are in lower case by
            // now, so ONCLICK is caught too.
            if (a == "style" || a == "class" || a.rfind("on", 0) == 0) {
                what_.stylesDropped = true;
                same = false;
                // The erase ends the life of what a refers to, so the loop must go on at once with
                // the iterator it returns.
                it = attrs.erase(it);
                continue;
            }
            bool ok = true;
            if (a == "width" || a == "height") ok = ClampNumber(&it->value, 0, kMaxHelpLength);
            else if (a == "border" || a == "cellpadding" || a == "cellspacing" || a == "size")
                ok = ClampNumber(&it->value, -kMaxHelpSpacing, kMaxHelpSpacing);
            if (!ok) what_.sizesTooLarge = true, same = false;
            ++it;
        }
        if (same)
            out_.append(text);
        else
            out_ += TagText(tag);
    }

    void Container(std::string_view text, Tag& tag) {
        // open counts the kept start tags of this name not yet closed, dropped those left out;
        // depth_ is the sum of the open counts over all names.
        int& open = open_[tag.name];
        int& dropped = dropped_[tag.name];
        if (!tag.closing) {
            if (depth_ >= kMaxHelpNesting) {
                ++dropped;
                what_.nestingTooDeep = true;
                return;
            }
            ++open, ++depth_;
            Keep(text, tag);
            return;
        }
        // Left-out tags lie innermost, so end tags are charged to them first. Of 25 nested <b>, 24
        // are kept and one is dropped; the first </b> is then left out and the next 24 are
        // written. An end tag that matches neither count is left out.
        if (dropped > 0) {
            --dropped;
        } else if (open > 0) {
            --open, --depth_;
            Keep(text, tag);
        }
    }

    int KeptTables() const {
        return int(std::count_if(tables_.begin(), tables_.end(), [](const TableState& t) { return t.kept; }));
    }

    void Table(std::string_view text, Tag& tag) {
        if (!tag.closing) {
            TableState t;
            // Within a flattened table every table is flattened.
            t.kept = KeptTables() < kMaxHelpTableDepth && (tables_.empty() || tables_.back().kept);
            if (!t.kept) what_.tablesTooDeep = true;
            tables_.push_back(t);
            if (t.kept) Keep(text, tag);
            return;
        }
        if (tables_.empty()) return;
        // Read before the pop, which destroys the entry. The end tag must share the fate of its
        // start tag.
        bool kept = tables_.back().kept;
        tables_.pop_back();
        if (kept) Keep(text, tag);
    }

    void Row(std::string_view text, Tag& tag) {
        if (tables_.empty()) return;
        TableState& t = tables_.back();
        if (!t.kept) {
            if (!tag.closing) out_ += "<br>";  // the rows of a flattened table, one a line
            return;
        }
        if (tag.closing) {
            if (t.rowKept) Keep(text, tag);
            return;
        }
        t.columns = 0;
        // Row 200 is the last one kept. From row 201 on, each start tag becomes a line break, and
        // Cell turns the cells of that row into spaces.
        t.rowKept = ++t.rows <= kMaxHelpTableRows;
        if (t.rowKept) {
            Keep(text, tag);
        } else {
            what_.tablesTooLarge = true;
            out_ += "<br>";
        }
    }

    void Cell(std::string_view text, Tag& tag) {
        if (tables_.empty()) return;
        TableState& t = tables_.back();
        if (!t.kept || !t.rowKept) {
            if (!tag.closing) out_ += ' ';  // the cells of a row left out, a space apart
            return;
        }
        if (tag.closing) {
            if (t.cellKept) Keep(text, tag);
            return;
        }
        // t.columns is the number of columns taken before this cell, so a cell is kept when at
        // least one is left for it.
        t.cellKept = t.columns < kMaxHelpTableColumns;
        if (!t.cellKept) {
            what_.tablesTooLarge = true;
            out_ += ' ';
            return;
        }
        bool changed = false;
        for (Attribute& a : tag.attributes) {
            if (a.name != "colspan" && a.name != "rowspan") continue;
            long hi = kMaxHelpSpan;
            // A span may not reach past the last column: with 12 of 16 columns taken, colspan="8"
            // is cut to 4.
            if (a.name == "colspan") hi = std::min<long>(hi, kMaxHelpTableColumns - t.columns);
            if (!ClampNumber(&a.value, 1, hi)) what_.spansTooLarge = true, changed = true;
            // Adds the columns beyond the first, which is counted after the loop: from 12, a span
            // of 4 gives 15 and then 16. A value that is no number reads as 0 and counts as one
            // column.
            if (a.name == "colspan") t.columns += std::max(1, std::atoi(a.value.c_str())) - 1;
        }
        ++t.columns;
        if (changed) {
            // Keep copies the text it is given when it changes nothing itself, so it needs a text
            // that already has the clamped spans.
            std::string rebuilt = TagText(tag);
            Keep(rebuilt, tag);
        } else {
            Keep(text, tag);
        }
    }

    HelpSimplification& what_;
    std::string out_;
    std::string skipping_;  // the style sheet or script being left out
    std::vector<TableState> tables_;
    std::map<std::string, int> open_, dropped_;
    int depth_ = 0;
};

}  // namespace

std::string SimplifiedHelpMarkup(const std::string& html, HelpSimplification* what) {
    HelpSimplification ignored;
    HelpSimplification& w = what ? *what : ignored;
    // Clears flags left from an earlier call, so that *what describes this text alone.
    w = HelpSimplification();
    return Simplifier(&w).Run(html);
}

std::string HelpSimplificationNotice(const HelpSimplification& what) {
    if (!what.any()) return {};
    std::vector<std::string> parts;
    if (what.tablesTooDeep) parts.push_back("tables nested more than " + std::to_string(kMaxHelpTableDepth) + " deep");
    if (what.tablesTooLarge)
        parts.push_back("tables of more than " + std::to_string(kMaxHelpTableRows) + " rows or " +
                        std::to_string(kMaxHelpTableColumns) + " columns");
    if (what.spansTooLarge) parts.push_back("cells spanning more than " + std::to_string(kMaxHelpSpan) + " rows or columns");
    if (what.nestingTooDeep) parts.push_back("markup nested more than " + std::to_string(kMaxHelpNesting) + " deep");
    if (what.sizesTooLarge) parts.push_back("sizes beyond the window");
    if (what.stylesDropped) parts.push_back("style sheets, scripts and links");
    std::string list;
    // Joins the parts as a sentence does: "a", "a and b", "a, b and c".
    for (size_t i = 0; i < parts.size(); ++i)
        list += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return "This help file has markup beyond what the help window shows (" + list + "); it is shown simplified.";
}

FileError ReadHelpFile(const std::string& path, std::string* text) {
    return ReadRegularFile(path, kMaxHelpFileBytes, text);
}

// Copies the text byte by byte and counts the characters since the last space, tag or inserted
// break. Once 64 are counted, the break goes in before the next one: 130 letters in a row get one
// before the 65th and one before the 129th.
std::string WithBreakableWords(const std::string& html) {
    static const char kZeroWidthSpace[] = "\xE2\x80\x8B";
    std::string out;
    out.reserve(html.size() + html.size() / 32);
    bool inTag = false, inEntity = false;
    size_t run = 0, entity = 0;
    for (char ch : html) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
            inEntity = false;
            run = 0;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            inEntity = false;
            run = 0;
        } else {
            // The longest entity name is far shorter; a lone '&' is plain text.
            if (inEntity && ++entity > 32) inEntity = false;
            // A break goes only before the first byte of a character, never inside an entity.
            bool startsCharacter = (c & 0xC0) != 0x80;
            // Set before the test below and cleared after it at the ';', so a break falls neither
            // between '&' and ';' nor right before either.
            if (c == '&') inEntity = true, entity = 0;
            if (startsCharacter && !inEntity && run >= kLongestHelpWord) {
                out += kZeroWidthSpace;
                run = 0;
            }
            if (c == ';') inEntity = false;
            // Counts characters and not bytes: a UTF-8 letter of three bytes adds one.
            if (startsCharacter) run++;
        }
        out.push_back(ch);
    }
    return out;
}

// None gives an empty string. The size limit is worded in KB, 32768 / 1024 = 32, and errors
// without a sentence of their own, Missing among them, share the last one.
std::string HelpFileProblem(FileError error, const std::string& path) {
    switch (error) {
        case FileError::None: return {};
        case FileError::TooLarge:
            return "The help file " + path + " is too large to be a help file (over " +
                   std::to_string(kMaxHelpFileBytes / 1024) + " KB) and is not shown.";
        case FileError::NotRegular: return "The help file " + path + " is not a regular file and is not read.";
        default: return "The help file " + path + " cannot be read.";
    }
}

}  // namespace platform

/*
 * Tests the parser that splits descriptor text into commands, each a list of tokens and nested
 * lists, and passes them one by one to HandleCommand. RecordingParser supplies that handler: it
 * writes down what arrives and fills mDefines, from which names are later resolved. Text enters
 * through LoadDescriptor for files, ParseDescriptorLine for one line, or Split for a bare tree
 * without running a command. The first error stays in the parser, so tests that check a message
 * mostly start with a fresh one.
 */
#include "framework/resources/DescParser.h"

#include "TempFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Records every command as written back; "Define NAME VALUE" adds a definition and "Stop"
// fails the command.
class RecordingParser : public DescParser
{
  public:
    // mDefines holds owning raw pointers, so each stored value is deleted here.
    ~RecordingParser() override
    {
        for (auto& entry : mDefines)
            delete entry.second;
    }

    // Returning false makes the load stop. The unchecked cast of element 0 relies on the parser
    // refusing a command that starts with a list, which it reports as "Missing Command".
    bool HandleCommand(const ListDataElement& params) override
    {
        // Recorded before the command acts, so a command that fails is listed too.
        mCommands.push_back(DataElementToString(&params, false));
        mLines.push_back(mCommandLineNum);
        const std::wstring& word = static_cast<const SingleDataElement*>(params.mElements[0])->mString;
        if (word == L"Define" && params.mElements.size() == 3 && !params.mElements[1]->mIsList)
        {
            std::wstring name = static_cast<const SingleDataElement*>(params.mElements[1])->mString;
            // Definitions are stored in capitals because lookups ignore case by searching for the
            // capital form: Size and SIZE are one entry.
            for (wchar_t& c : name)
                c = wchar_t(towupper(wint_t(c)));
            // A new name starts with a null slot, on which delete does nothing; a repeated name
            // frees its old value first. The value is duplicated so that it outlives the command's
            // own list.
            DataElement*& slot = mDefines[name];
            delete slot;
            slot = params.mElements[2]->Duplicate();
        }
        if (word == L"Values")
        {
            // The command word is left out and the arguments are duplicated, since a list owns its
            // elements and two lists must not own the same one.
            ListDataElement rest;
            for (size_t i = 1; i < params.mElements.size(); ++i)
                rest.mElements.push_back(params.mElements[i]->Duplicate());
            ListDataElement values;
            // On failure GetValues has already set the error text, so passing on false is enough.
            if (!GetValues(&rest, &values))
                return false;
            mCommands.back() += L" -> " + DataElementToString(&values, true);
        }
        // Error stores the message and its result fails the command.
        if (word == L"Stop")
            return Error(L"Stopped at line " + std::to_wstring(mCommandLineNum) + L": " + mCommandText);
        return true;
    }

    // The name must be given in capitals, as this helper does not convert it. The text must parse
    // to exactly one element, so a list value needs its own parentheses. ASSERT_TRUE leaves only
    // this function, not the test that called it.
    void Define(const std::wstring& name, const std::wstring& valueText)
    {
        ListDataElement parsed;
        ASSERT_TRUE(ParseToList(valueText, &parsed, false, nullptr));
        ASSERT_EQ(parsed.mElements.size(), 1u);
        delete mDefines[name];
        mDefines[name] = parsed.mElements[0]->Duplicate();
    }

    // The list is returned even when splitting fails, so callers look at mLastSplitOk first. The
    // next call overwrites that flag.
    std::unique_ptr<ListDataElement> Split(const std::wstring& text)
    {
        auto list = std::make_unique<ListDataElement>();
        mLastSplitOk = ParseToList(text, list.get(), false, nullptr);
        return list;
    }

    std::wstring ErrorText() const { return mErrorText; }
    int CommandLineNum() const { return mCommandLineNum; }
    std::wstring CommandText() const { return mCommandText; }
    void SetCommandEnds(int flags) { mCommandEnds = flags; }

    std::vector<std::wstring> mCommands;
    std::vector<int> mLines;
    bool mLastSplitOk = false;
};

// Fails every read the way a broken character source would.
class NoTargetParser : public RecordingParser
{
  public:
    CharResult GetChar(wchar_t*) override { return CHAR_NO_TARGET; }
};

// Gives null for a missing element as well as for a list, so a single null check covers both.
// Testing mIsList first is what makes the cast valid.
const SingleDataElement* Token(const DataElement* e)
{
    return e && !e->mIsList ? static_cast<const SingleDataElement*>(e) : nullptr;
}

const ListDataElement* List(const DataElement* e)
{
    return e && e->mIsList ? static_cast<const ListDataElement*>(e) : nullptr;
}

} // namespace

TEST(DescParser, FiveItemCommandParsesIntoTheTreeAndRoundTrips)
{
    RecordingParser p;
    auto list = p.Split(L"word, second 'a b' (x y) k=v");
    ASSERT_TRUE(p.mLastSplitOk);
    ASSERT_EQ(list->mElements.size(), 5u);
    EXPECT_EQ(Token(list->mElements[0])->mString, L"word");
    EXPECT_EQ(Token(list->mElements[1])->mString, L"second");
    // Quotes stay part of the token; they come off only when a value is converted or passed to
    // Unquote.
    EXPECT_EQ(Token(list->mElements[2])->mString, L"'a b'");
    const ListDataElement* inner = List(list->mElements[3]);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->mElements.size(), 2u);
    EXPECT_EQ(Token(inner->mElements[0])->mString, L"x");
    EXPECT_EQ(Token(inner->mElements[1])->mString, L"y");
    const SingleDataElement* k = Token(list->mElements[4]);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->mString, L"k");
    ASSERT_NE(Token(k->mValue), nullptr);
    EXPECT_EQ(Token(k->mValue)->mString, L"v");
    // Only k may carry an attached value: for the other tokens mValue must be null, and the nested
    // list passes as true.
    for (auto* e : list->mElements)
        EXPECT_EQ(Token(e) ? Token(e)->mValue == nullptr : true, e != k);

    // Without enclosing, the outer list loses its parentheses and commas, while inner lists keep
    // both. The text can be split again into the same tree.
    std::wstring text = DescParser::DataElementToString(list.get(), false);
    EXPECT_EQ(text, L"word second 'a b' (x, y) k=v");
    auto again = p.Split(text);
    ASSERT_TRUE(p.mLastSplitOk);
    EXPECT_EQ(DescParser::DataElementToString(again.get(), true),
              DescParser::DataElementToString(list.get(), true));
    EXPECT_EQ(DescParser::DataElementToString(list.get(), true), L"(word, second, 'a b', (x, y), k=v)");

    // The copy has to include nested lists and attached values, or k=v would be missing from its
    // text.
    std::unique_ptr<DataElement> copy(list->Duplicate());
    EXPECT_EQ(DescParser::DataElementToString(copy.get(), false), text);
}

TEST(DescParser, SplittingRules)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* tree; // written back with enclose on
    };
    const std::vector<Case> cases = {
        {L"a (b (c d)) e", L"(a, (b, (c, d)), e)"},
        {L"a=b=c", L"(a=b=c)"},
        {L"a=(x y) z", L"(a=(x, y), z)"},
        {L"=b c", L"(b, c)"},
        {L"a \\b", L"(a, \\b)"},
        {L"a\\ b c", L"(a\\ b, c)"},
        {L"\"x (y) = z;\" w", L"(\"x (y) = z;\", w)"},
        {L"'it''s' \"q\\\"r\"", L"('it''s', \"q\\\"r\")"},
        {L"a\nb\tc,,d", L"(a, b, c, d)"},
        {L"a b(c)", nullptr},
        {L"", L"()"},
    };
    for (const auto& c : cases)
    {
        RecordingParser p;
        auto list = p.Split(c.text);
        EXPECT_EQ(p.mLastSplitOk, c.tree != nullptr) << c.text;
        if (c.tree)
        {
            EXPECT_EQ(DescParser::DataElementToString(list.get(), true), c.tree) << c.text;
        }
    }
    // Attachments are nested, not listed.
    RecordingParser p;
    auto list = p.Split(L"a=b=c");
    ASSERT_EQ(list->mElements.size(), 1u);
    const SingleDataElement* b = Token(Token(list->mElements[0])->mValue);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mString, L"b");
    ASSERT_NE(Token(b->mValue), nullptr);
    EXPECT_EQ(Token(b->mValue)->mString, L"c");
}

TEST(DescParser, ErrorMessages)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* error;
    };
    // The last two cases split without trouble and fail inside the Values command. The number 1
    // stands for itself, but name has no definition, and .5 begins with a dot and is therefore
    // looked up as a name.
    const std::vector<Case> cases = {
        {L"(a b) c", L"Missing Command"},
        {L"a )", L"Unexpected List End"},
        {L"a b(c)", L"Unexpected List Start"},
        {L"a 'b", L"Unterminated Single Quotes"},
        {L"a \"b", L"Unterminated Double Quotes"},
        {L"a (b (c)", L"Unterminated List"},
        {L"Values 1 name", L"Unable to Dereference \"name\""},
        {L"Values .5", L"Unable to Dereference \".5\""},
    };
    for (const auto& c : cases)
    {
        RecordingParser p;
        EXPECT_FALSE(p.ParseDescriptorLine(c.text)) << c.text;
        EXPECT_EQ(p.ErrorText(), c.error) << c.text;
    }

    TempDir dir;
    {
        RecordingParser p;
        std::string missing = dir.Path() + "/none.txt";
        EXPECT_FALSE(p.LoadDescriptor(missing));
        EXPECT_EQ(p.ErrorText(), L"Unable to open file: " + std::wstring(missing.begin(), missing.end()));
    }
    {
        RecordingParser p;
        // The leading byte order mark is skipped. The bytes C0 80 are not valid UTF-8, so reading
        // stops inside B, after A has run. The literal is split because the A would otherwise be
        // read as a further digit of the \xBF escape.
        EXPECT_FALSE(p.LoadDescriptor(dir.Write("bad.txt", "\xEF\xBB\xBF"
                                                           "A 1;\nB \xC0\x80;\nC;")));
        EXPECT_EQ(p.ErrorText(), L"Invalid Character");
        EXPECT_EQ(p.mCommands, (std::vector<std::wstring>{L"A 1"}));
    }
    {
        // The file exists, so the failure comes from GetChar and not from opening it.
        NoTargetParser p;
        EXPECT_FALSE(p.LoadDescriptor(dir.Write("any.txt", "A;")));
        EXPECT_EQ(p.ErrorText(), L"Internal Error");
    }
    {
        // Only the first error of a load is kept.
        RecordingParser p;
        EXPECT_FALSE(p.ParseDescriptorLine(L"a )"));
        EXPECT_FALSE(p.ParseDescriptorLine(L"a 'b"));
        EXPECT_EQ(p.ErrorText(), L"Unexpected List End");
    }
    {
        RecordingParser p;
        // The text also never closes its lists, so this message rather than "Unterminated List"
        // shows that the depth limit stops the parser before it reaches the end.
        std::wstring deep(100000, L'(');
        EXPECT_FALSE(p.ParseDescriptorLine(L"a " + deep));
        EXPECT_EQ(p.ErrorText(), L"Lists Nested Too Deep");
    }
}

TEST(DescParser, LoadsCommandsAcrossLinesCommentsAndQuotes)
{
    // A '#' begins a comment at the start of a line or of a command, but not within a command's
    // line, so "two # three" keeps it. Empty commands from ";;" are skipped. A quoted text running
    // over several lines keeps its line breaks, loses the indentation and drops comment lines. The
    // last command needs no semicolon.
    const std::string file = "# heading comment\r\n"
                             "Define Size 5; # after a command\r\n"
                             "\r\n"
                             "Cmd one,\r\n"
                             "   # dropped line\r\n"
                             "  two # three;\r\n"
                             ";;\r\n"
                             "Quoted 'first\r\n"
                             "    second\r\n"
                             "  # gone\r\n"
                             "  third'\r\n"
                             ";Values Size (Size 2) 'q' -3;\r\n"
                             "Last";
    TempDir dir;
    // Both kinds of line ending must give the same commands and the same line numbers.
    for (bool crlf : {true, false})
    {
        std::string bytes = file;
        if (!crlf)
            std::erase(bytes, '\r');
        RecordingParser p;
        EXPECT_TRUE(p.LoadDescriptor(dir.Write(crlf ? "crlf.txt" : "lf.txt", bytes)));
        EXPECT_EQ(p.ErrorText(), L"");
        EXPECT_EQ(p.mCommands, (std::vector<std::wstring>{
                                   L"Define Size 5",
                                   L"Cmd one two # three",
                                   L"Quoted 'first\nsecond\nthird'",
                                   L"Values Size (Size, 2) 'q' -3 -> (5, (5, 2), q, -3)",
                                   L"Last",
                               }))
            << crlf;
        EXPECT_EQ(p.mLines, (std::vector<int>{2, 4, 8, 12, 13})) << crlf;
        // The line number and command text describe a command only while it runs; afterwards they
        // are cleared.
        EXPECT_EQ(p.CommandLineNum(), 0);
        EXPECT_EQ(p.CommandText(), L"");
    }
}

TEST(DescParser, AFailingCommandStopsTheLoadButKeepsEarlierEffects)
{
    TempDir dir;
    RecordingParser p;
    EXPECT_FALSE(
        p.LoadDescriptor(dir.Write("stop.txt", "Define A 1;\n\n  Stop now\n  please;\nDefine B 2;")));
    EXPECT_EQ(p.ErrorText(), L"Stopped at line 3: Stop now\nplease");
    EXPECT_NE(p.Dereference(L"a"), nullptr);
    EXPECT_EQ(p.Dereference(L"b"), nullptr);
    EXPECT_EQ(p.CommandLineNum(), 0);
}

TEST(DescParser, LineStartEndsCommandsWhenAsked)
{
    TempDir dir;
    RecordingParser p;
    // With this flag a line starting in the first column ends the command before it, while an
    // indented line continues it: the "  2" still belongs to A.
    p.SetCommandEnds(DescParser::CMDEND_NEWLINE);
    EXPECT_TRUE(p.LoadDescriptor(dir.Write("lines.txt", "A 1\n  2\nB 3\n#c\nC")));
    EXPECT_EQ(p.mCommands, (std::vector<std::wstring>{L"A 1 2", L"B 3", L"C"}));
}

TEST(DescParser, Unquote)
{
    // The outer quotes are removed by position, so the last character goes even if it is no quote,
    // as in 'abc. A backslash is dropped and the next character kept as it is, so \n gives a plain
    // n. In a run of the enclosing quote the first is dropped, and the opening quote counts as
    // part of a run: the four quotes in 'x''''y' leave three. The other kind of quote is ordinary
    // text.
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"'it''s'", L"it's"},
        {L"'a\\'b'", L"a'b"},
        {L"\"x\\\"y\"", L"x\"y"},
        {L"'a\\nb'", L"anb"},
        {L"plain", L"plain"},
        {L"", L""},
        {L"''", L""},
        {L"'", L""},
        {L"''''", L"''"},
        {L"'x''''y'", L"x'''y"},
        {L"'a\"b'", L"a\"b"},
        {L"\"a'b\"", L"a'b"},
        {L"'abc", L"ab"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DescParser::Unquote(in), out) << in;
}

TEST(DescParser, ImmediateValuesAndConversions)
{
    // The first character alone decides: a digit, a sign or a quote. That is why -x passes
    // although it is no number.
    for (const wchar_t* t : {L"5", L"-x", L"+x", L"'q'", L"\"q\""})
        EXPECT_TRUE(DescParser::IsImmediate(t)) << t;
    for (const wchar_t* t : {L"", L".5", L"name", L"_1"})
        EXPECT_FALSE(DescParser::IsImmediate(t)) << t;

    RecordingParser p;
    p.Define(L"TITLE", L"'Big Font'");
    p.Define(L"SIZES", L"(1 2 3)");
    p.Define(L"NESTED", L"(1 (2))");
    p.Define(L"NUM", L"42");

    std::wstring s;
    // The temporary pointer lives until the end of the full expression, long enough for the call
    // that uses get().
    auto token = [](const wchar_t* t) { return std::make_unique<SingleDataElement>(t); };
    // A name without a definition is taken as its own text, while a defined one gives its value
    // without quotes. A list has no single text, so it fails and empties the output.
    EXPECT_TRUE(p.DataToString(token(L"bare").get(), &s));
    EXPECT_EQ(s, L"bare");
    EXPECT_TRUE(p.DataToString(token(L"title").get(), &s));
    EXPECT_EQ(s, L"Big Font");
    EXPECT_FALSE(p.DataToString(token(L"sizes").get(), &s));
    EXPECT_EQ(s, L"");
    auto list = p.Split(L"a b");
    EXPECT_FALSE(p.DataToString(list.get(), &s));

    int n = -1;
    EXPECT_TRUE(p.DataToInt(token(L"num").get(), &n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(p.DataToInt(token(L"title").get(), &n));
    // A failed conversion resets the output to 0 rather than leaving 42 in it.
    EXPECT_EQ(n, 0);

    std::vector<std::wstring> strings;
    EXPECT_TRUE(p.DataToStringVector(token(L"Sizes").get(), &strings));
    EXPECT_EQ(strings, (std::vector<std::wstring>{L"1", L"2", L"3"}));
    // A single token must name a list. 5 has no definition, NUM is defined but is no list, and
    // NESTED holds a list where a text is needed.
    EXPECT_FALSE(p.DataToStringVector(token(L"5").get(), &strings));
    EXPECT_EQ(p.ErrorText(), L"Unable to Dereference \"5\"");
    EXPECT_FALSE(p.DataToStringVector(token(L"num").get(), &strings));
    EXPECT_FALSE(p.DataToStringVector(token(L"nested").get(), &strings));
    EXPECT_TRUE(strings.empty());

    std::vector<int> ints;
    // Items are converted in order and 3x fails last, so 1 and 2 remain in the output.
    auto mixed = p.Split(L"1 2 3x");
    EXPECT_FALSE(p.DataToIntVector(mixed.get(), &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));
    auto undefined = p.Split(L"1 2 x");
    // A fresh parser, because p already holds its first error. Names are resolved before anything
    // is converted, so the unknown x leaves the output empty, unlike 3x above.
    RecordingParser fresh;
    EXPECT_FALSE(fresh.DataToIntVector(undefined.get(), &ints));
    EXPECT_TRUE(ints.empty());
    EXPECT_EQ(fresh.ErrorText(), L"Unable to Dereference \"x\"");
    auto withName = p.Split(L"num 0x10 -1");
    EXPECT_TRUE(p.DataToIntVector(withName.get(), &ints));
    EXPECT_EQ(ints, (std::vector<int>{42, 16, -1}));

    std::vector<double> doubles;
    auto reals = p.Split(L"1.5 -2 '0.25'");
    EXPECT_TRUE(p.DataToDoubleVector(reals.get(), &doubles));
    EXPECT_EQ(doubles, (std::vector<double>{1.5, -2.0, 0.25}));

    ListDataElement out;
    EXPECT_TRUE(p.DataToList(token(L"nested").get(), &out));
    EXPECT_EQ(DescParser::DataElementToString(&out, true), L"(1, (2))");
    EXPECT_FALSE(p.DataToList(token(L"num").get(), &out));
    EXPECT_FALSE(p.DataToList(token(L"none").get(), &out));
    // Names are resolved inside nested lists too, but DataToList keeps the quotes of 'Big Font',
    // which the conversions to strings and numbers remove.
    auto names = p.Split(L"title (num)");
    EXPECT_TRUE(p.DataToList(names.get(), &out));
    EXPECT_EQ(DescParser::DataElementToString(&out, true), L"('Big Font', (42))");

    // Quoted texts and numbers read as written; a name among them is resolved.
    auto written = p.Split(L"'a b' \"q\" -3 'it\\'s'");
    EXPECT_TRUE(p.DataToStringVector(written.get(), &strings));
    EXPECT_EQ(strings, (std::vector<std::wstring>{L"a b", L"q", L"-3", L"it's"}));
    auto named = p.Split(L"'a' num");
    EXPECT_TRUE(p.DataToStringVector(named.get(), &strings));
    EXPECT_EQ(strings, (std::vector<std::wstring>{L"a", L"42"}));
    // A name defined as a quoted text gives the text without its quotes, as a quoted item does.
    auto quotedByName = p.Split(L"title 'b' num");
    EXPECT_TRUE(p.DataToStringVector(quotedByName.get(), &strings));
    EXPECT_EQ(strings, (std::vector<std::wstring>{L"Big Font", L"b", L"42"}));
    p.Define(L"FIVE", L"'5'");
    auto numberByName = p.Split(L"1 five");
    EXPECT_TRUE(p.DataToIntVector(numberByName.get(), &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 5}));

    // A list of lists is read as written, its lists resolved one by one; any other list or name
    // through the definitions.
    const ListDataElement* lists = nullptr;
    auto pairs = p.Split(L"(1 2) (num '3')");
    EXPECT_TRUE(p.DataToListOfLists(pairs.get(), &out, &lists));
    EXPECT_EQ(lists, pairs.get());
    EXPECT_TRUE(p.DataToIntVector(lists->mElements[1], &ints));
    EXPECT_EQ(ints, (std::vector<int>{42, 3}));
    // This list mixes a name with a list, so it is resolved into out instead of being used
    // directly.
    EXPECT_TRUE(p.DataToListOfLists(names.get(), &out, &lists));
    EXPECT_EQ(lists, &out);
    EXPECT_EQ(DescParser::DataElementToString(lists, true), L"('Big Font', (42))");
    EXPECT_TRUE(p.DataToListOfLists(token(L"nested").get(), &out, &lists));
    EXPECT_EQ(DescParser::DataElementToString(lists, true), L"(1, (2))");
    EXPECT_FALSE(p.DataToListOfLists(token(L"num").get(), &out, &lists));
}

TEST(DescParser, WritingBack)
{
    ListDataElement outer;
    // The list takes ownership of what is pushed into it; inner stays usable here only while outer
    // lives.
    outer.mElements.push_back(new SingleDataElement(L"a"));
    auto* inner = new ListDataElement();
    inner->mElements.push_back(new SingleDataElement(L"b"));
    inner->mElements.push_back(new SingleDataElement(L"c"));
    outer.mElements.push_back(inner);
    EXPECT_EQ(DescParser::DataElementToString(&outer, false), L"a (b, c)");
    EXPECT_EQ(DescParser::DataElementToString(&outer, true), L"(a, (b, c))");

    SingleDataElement a(L"a");
    a.mValue = new SingleDataElement(L"5");
    EXPECT_EQ(DescParser::DataElementToString(&a, false), L"a=5");

    ListDataElement copy;
    // Assignment copies the whole tree. Assigning a list to itself through alias must leave the
    // content intact, so the old elements cannot be freed before the source has been copied.
    copy = outer;
    ListDataElement& alias = copy;
    copy = alias;
    EXPECT_EQ(DescParser::DataElementToString(&copy, true), L"(a, (b, c))");
    copy = *inner; // a source inside the target
    EXPECT_EQ(DescParser::DataElementToString(&copy, true), L"(b, c)");
}

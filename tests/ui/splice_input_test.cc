// Input events told as edits (splices) of the value the page last reported: the program rebuilds
// exactly the page's value from them, with positions counted in UTF-16 as the page counts them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test_renderer.h"
#include "ui/ui.h"
#include "ui/utf16_splice.h"

namespace tagwright::ui {
namespace {

// A textarea whose handler records every value it is given.
struct Input {
  TestRenderer r;
  Signal<std::string> text = r.signal(std::string());
  std::vector<std::string> seen;

  Input() {
    auto text_ = text;
    r.mount({"input", [this, text_] {
               return el("textarea").value(text_.get()).on_input([this, text_](const std::string& value) {
                 seen.push_back(value);
                 text_.set(value);
               });
             }});
  }
  NodeId id() const { return r.get("textarea").id(); }
  void report(const std::string& value) {
    r.deliver(page_message::Input{id(), value});
    r.step();
  }
  void splice(std::size_t start, std::size_t removed, const std::string& text) {
    r.deliver(page_message::Splice{id(), start, removed, text});
    r.step();
  }
};

const std::string GRIN = "\xF0\x9F\x98\x80";   // U+1F600: two UTF-16 units, four bytes
const std::string EURO = "\xE2\x82\xAC";       // U+20AC: one unit, three bytes
const std::string FFFD = "\xEF\xBF\xBD";       // what a lone surrogate arrives as

TEST(SpliceInput, RebuildsExactlyThePagesValue) {
  struct Case {
    const char* name;
    std::string before;
    std::size_t start, removed;
    std::string text;
    std::string after;
  };
  const Case cases[] = {
      {"insert at the start", "8=FIX|35=D|", 0, 0, "x", "x8=FIX|35=D|"},
      {"insert at the end", "8=FIX|35=D|", 11, 0, "10=000|", "8=FIX|35=D|10=000|"},
      {"insert in the middle", "8=FIX|35=D|", 6, 0, "9=5|", "8=FIX|9=5|35=D|"},
      {"delete everything", "8=FIX|35=D|", 0, 11, "", ""},
      {"replace a run", "8=FIX|35=D|", 6, 4, "35=F", "8=FIX|35=F|"},
      {"into an empty value", "", 0, 0, "8=FIX", "8=FIX"},
      {"insert before an emoji at the start", GRIN + "a", 0, 0, "b", "b" + GRIN + "a"},
      {"insert after an emoji at the start", GRIN + "a", 2, 0, "b", GRIN + "ba"},
      {"insert after an emoji at the end", "a" + GRIN, 3, 0, "b", "a" + GRIN + "b"},
      {"remove an emoji whole", "a" + GRIN + "b", 1, 2, "", "ab"},
      {"replace an emoji by an emoji", GRIN + GRIN, 2, 2, EURO, GRIN + EURO},
      {"three-byte characters count one unit", EURO + EURO + "x", 2, 1, "y", EURO + EURO + "y"},
      {"a lone surrogate arrives as U+FFFD and counts one unit", "a" + FFFD + "b", 2, 1, "c", "a" + FFFD + "c"},
      {"an emoji typed after a replaced lone half", "a" + FFFD, 1, 1, GRIN, "a" + GRIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    input.report(c.before);
    input.splice(c.start, c.removed, c.text);
    ASSERT_FALSE(input.seen.empty());
    EXPECT_EQ(input.seen.back(), c.after);
    EXPECT_EQ(input.text.peek(), c.after);
    // What the page now holds is what it reported: nothing is sent back.
    for (const Edit& op : input.r.batches().back().ops) EXPECT_FALSE(std::holds_alternative<edit::SetValue>(op));
  }
}

TEST(SpliceInput, AnEditThatDoesNotFitTheValueIsDropped) {
  struct Case {
    const char* name;
    std::size_t start, removed;
  };
  const std::string before = "a" + GRIN + "b";  // units: a=0, pair=1..2, b=3; length 4
  const Case cases[] = {
      {"starts past the end", 5, 0},
      {"runs past the end", 3, 2},
      {"starts between the halves of a pair", 2, 0},
      {"ends between the halves of a pair", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    input.report(before);
    const std::size_t handled = input.seen.size();
    input.splice(c.start, c.removed, "x");
    EXPECT_EQ(input.seen.size(), handled) << "no handler call";
    input.splice(4, 0, "!");
    EXPECT_EQ(input.seen.back(), before + "!") << "the value was left as it was";
  }
}

TEST(Utf16Length, CountsSurrogatePairsTwice) {
  EXPECT_EQ(utf16_length(""), 0u);
  EXPECT_EQ(utf16_length("8=FIX"), 5u);
  EXPECT_EQ(utf16_length(EURO + GRIN + "a"), 4u);
}

}  // namespace
}  // namespace tagwright::ui

// The in-memory DOM refuses what the page could not apply, so that a faulty diff fails its
// test, and finds nodes the way the tests ask for them.

#include "ui/test_dom.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tagwright::ui {
namespace {

// Wraps the ops in a single batch, so each case goes through one apply call.
EditBatch batch(std::vector<Edit> ops) { return EditBatch{1, std::move(ops)}; }

TEST(TestDom, RefusesEditsThePageCouldNotApply) {
  struct Case {
    const char* name;
    std::vector<Edit> ops;
  };
  // Id 0 is the body in every case: it is the parent in Insert, and creating or removing it is
  // refused.
  const Case cases[] = {
      {"an id created twice", {edit::CreateElement{1, "div"}, edit::CreateText{1, "x"}}},
      {"the body created", {edit::CreateElement{0, "div"}}},
      {"an unknown node inserted", {edit::Insert{0, 5, std::nullopt}}},
      {"insert into a text node", {edit::CreateText{1, "x"}, edit::CreateText{2, "y"},
                                   edit::Insert{1, 2, std::nullopt}}},
      {"before a node that is not a child",
       {edit::CreateElement{1, "div"}, edit::CreateElement{2, "div"},
        edit::Insert{0, 1, 2}}},
      {"a node inserted into its own child",
       {edit::CreateElement{1, "div"}, edit::CreateElement{2, "div"},
        edit::Insert{1, 2, std::nullopt}, edit::Insert{2, 1, std::nullopt}}},
      {"set_text on an element", {edit::CreateElement{1, "div"}, edit::SetText{1, "x"}}},
      {"set_attr on a text node", {edit::CreateText{1, "x"}, edit::SetAttr{1, "class", "a"}}},
      {"a removed node used again",
       {edit::CreateElement{1, "div"}, edit::CreateText{2, "x"},
        edit::Insert{1, 2, std::nullopt}, edit::Remove{1}, edit::SetText{2, "y"}}},
      {"the body removed", {edit::Remove{0}}},
      {"an HTML element inside SVG",
       {edit::CreateElement{1, "svg", edit::ElementNamespace::svg}, edit::CreateElement{2, "rect"},
        edit::Insert{1, 2, std::nullopt}}},
      {"an SVG element inside HTML",
       {edit::CreateElement{1, "div"}, edit::CreateElement{2, "rect", edit::ElementNamespace::svg},
        edit::Insert{1, 2, std::nullopt}}},
      {"an <svg> made as HTML", {edit::CreateElement{1, "svg"}, edit::Insert{0, 1, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDom dom;
    // A fresh TestDom per case keeps ids created by one case from making the next one fail or pass
    // for the wrong reason.
    EXPECT_THROW(dom.apply(batch(c.ops)), std::logic_error);
  }
}

TEST(TestDom, AppliesAMoveAndFindsBySelectorAndText) {
  TestDom dom;
  // Node 4 is first appended after the span and then inserted again before node 2; the markup
  // below shows that this moves it rather than copying it.
  dom.apply(batch({
      edit::CreateElement{1, "div"}, edit::SetAttr{1, "class", "panel tbl-body"},
      edit::CreateElement{2, "span"}, edit::SetAttr{2, "class", "badge badge-green"},
      edit::CreateText{3, "Logon"}, edit::Insert{2, 3, std::nullopt},
      edit::CreateElement{4, "input"}, edit::SetAttr{4, "type", "checkbox"},
      edit::Insert{1, 2, std::nullopt}, edit::Insert{1, 4, std::nullopt},
      edit::Insert{0, 1, std::nullopt},
      edit::Insert{1, 4, 2},  // moved before the span
  }));
  EXPECT_EQ(dom.body().markup(),
            "<body><div class=\"panel tbl-body\"><input type=\"checkbox\"></input>"
            "<span class=\"badge badge-green\">Logon</span></div></body>");
  struct Query {
    const char* selector;
    std::vector<NodeId> ids;
  };
  // Descendant selectors are matched in order, so "span div" finds nothing. Attribute values match
  // quoted or unquoted, and a bare [type] matches on the attribute alone.
  const Query queries[] = {
      {"span", {2}},
      {".badge", {2}},
      {"span.badge.badge-green", {2}},
      {".badge-blue", {}},
      {"div span", {2}},
      {".tbl-body .badge", {2}},
      {"span div", {}},
      {"input[type=checkbox]", {4}},
      {"input[type=\"checkbox\"]", {4}},
      {"[type]", {4}},
      {"input[type=text]", {}},
      {"div, span", {}},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.selector);
    std::vector<NodeId> found;
    // A selector the DOM refuses with std::invalid_argument counts as matching nothing, so the
    // "div, span" case passes whether it throws or returns no nodes.
    try {
      for (const TestNode* node : dom.query_all(q.selector)) found.push_back(node->id());
    } catch (const std::invalid_argument&) {
      found.clear();
    }
    EXPECT_EQ(found, q.ids);
  }
  const auto by_text = dom.find_by_text("Logon");
  // Results run from the innermost node outwards: the span holds the text, and its div holds
  // nothing else.
  ASSERT_EQ(by_text.size(), 2u);  // the span, then the div holding only it
  EXPECT_EQ(by_text[0]->id(), 2u);
  EXPECT_EQ(by_text[1]->id(), 1u);
  EXPECT_TRUE(dom.node(2)->has_class("badge-green"));
  // The two literals join into "badge-", which is only a prefix of "badge-green"; has_class must
  // match whole class names, not parts of them.
  EXPECT_FALSE(dom.node(2)->has_class("badge"  "-"));
}

TEST(TestDom, RemovingANodeForgetsEveryIdBelowIt) {
  TestDom dom;
  // The batch builds div > span > text under the body and then removes only the div, in the same
  // batch.
  dom.apply(batch({edit::CreateElement{1, "div"}, edit::CreateElement{2, "span"},
                   edit::CreateText{3, "x"}, edit::Insert{2, 3, std::nullopt},
                   edit::Insert{1, 2, std::nullopt}, edit::Insert{0, 1, std::nullopt},
                   edit::Remove{1}}));
  // Only the body is still known. Removing div 1 also dropped ids 2 and 3, so a later edit naming
  // them would be refused.
  EXPECT_EQ(dom.known_nodes(), 1u);
  EXPECT_TRUE(dom.body().child_nodes().empty());
}

}  // namespace
}  // namespace tagwright::ui

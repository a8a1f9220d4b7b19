#include "parser/fix_message.h"

#include <functional>
#include <utility>

namespace tagwright::parser {
namespace {

// Every member that may view the message's own text.
constexpr std::string_view FixMessage::*VIEW_MEMBERS[] = {
    &FixMessage::time,   &FixMessage::sender,          &FixMessage::target, &FixMessage::msg_type,
    &FixMessage::label,  &FixMessage::client_order_id, &FixMessage::side,   &FixMessage::order_qty,
    &FixMessage::symbol, &FixMessage::text,
};

// `view` re-pointed from `from` to `to` when it lies inside `from`; otherwise as it is.
std::string_view rebase(std::string_view view, std::string_view from, std::string_view to) {
  std::less_equal<const char*> le;
  if (from.data() != nullptr && view.data() != nullptr && le(from.data(), view.data()) &&
      le(view.data() + view.size(), from.data() + from.size())) {
    return to.substr(static_cast<std::size_t>(view.data() - from.data()), view.size());
  }
  return view;
}

}  // namespace

FixMessage::FixMessage(const FixMessage& other) : fields(other.fields) {
  std::string_view from = other.fields.source();
  std::string_view to = fields.source();
  for (auto member : VIEW_MEMBERS) this->*member = rebase(other.*member, from, to);
}

FixMessage& FixMessage::operator=(const FixMessage& other) {
  if (this != &other) *this = FixMessage(other);
  return *this;
}

// The text stays where it is and moves with `fields`, so the views stay valid; the
// source is cleared so that it never views text it no longer owns.
FixMessage::FixMessage(FixMessage&& other) noexcept : fields(std::move(other.fields)) {
  for (auto member : VIEW_MEMBERS) this->*member = std::exchange(other.*member, {});
}

FixMessage& FixMessage::operator=(FixMessage&& other) noexcept {
  if (this != &other) {
    fields = std::move(other.fields);
    for (auto member : VIEW_MEMBERS) this->*member = std::exchange(other.*member, {});
  }
  return *this;
}

}  // namespace tagwright::parser

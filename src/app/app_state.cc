#include "app/app_state.h"

#include <utility>

#include "app/sample_messages.h"
#include "parser/parse_messages.h"

namespace tagwright::app {

AppState use_app_state() {
  AppState state;
  state.input_text = ui::use_signal(std::string());
  state.messages = ui::use_signal(std::vector<parser::FixMessage>());
  state.selected_index = ui::use_signal(std::optional<std::size_t>());
  state.skip_heartbeats = ui::use_signal(false);
  state.skip_common_fields = ui::use_signal(false);
  return state;
}

void process(const AppState& state) {
  state.messages.set(parser::parse_messages(state.input_text.get()));
  state.selected_index.set(std::nullopt);
}

void clear(const AppState& state) {
  state.input_text.set(std::string());
  state.messages.set({});
  state.selected_index.set(std::nullopt);
}

void load_sample_data(const AppState& state) {
  std::string text = sample_text();
  std::vector<parser::FixMessage> messages = parser::parse_messages(text);
  state.input_text.set(std::move(text));
  state.messages.set(std::move(messages));
  state.selected_index.set(std::nullopt);
}

void set_input_text(const AppState& state, std::string text) { state.input_text.set(std::move(text)); }

std::optional<parser::FixMessage> selected_message(const std::vector<parser::FixMessage>& messages,
                                                   std::optional<std::size_t> selected_index) {
  if (!selected_index || *selected_index >= messages.size()) return std::nullopt;
  return messages[*selected_index];
}

}  // namespace tagwright::app

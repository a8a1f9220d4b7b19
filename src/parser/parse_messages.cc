#include "parser/parse_messages.h"

#include <cstring>
#include <string>

#include "parser/log_cuts.h"
#include "parser/record_collector.h"
#include "parser/whitespace.h"

namespace tagwright::parser {
namespace {

constexpr std::string_view BEGIN = MESSAGE_BEGIN;

// Finds message boundaries and hands trimmed chunks to the builder, all in one pass over
// the log.
//
// SOH bytes are not replaced here: the builder reads them as delimiters and writes "|" for
// them into the record's text (see MessageBuilder::build_log_chunk), so a piece of an SOH log,
// like one of a "|" log, is parsed where it lies in the log, the "8=FIX" that precedes it
// there its chunk's prefix. Only a piece with a written-out delimiter ("\x01", "^A") to
// replace, or one that does not follow an "8=FIX", is copied, those replaced, into `copy_`
// behind a reserved "8=FIX".
class Splitter {
 public:
  explicit Splitter(std::string_view log,
                    const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary())
      : log_(log), records_(log.size(), vocabulary) {
    copy_.assign(BEGIN);
  }
  Splitter(std::string_view log, const dictionary::Vocabulary& vocabulary,
           const std::function<bool(std::size_t)>& progress, std::size_t step)
      : Splitter(log, vocabulary) {
    progress_ = &progress;
    step_ = step == 0 ? 1 : step;
    next_report_ = step_;
  }

  std::vector<FixMessage> run() {
    walk_cuts<SohBytes::content>(log_, 0, log_.size(), 0, *this);
    if (stopped_) return records_.take();
    finish_piece(log_.size());
    if (records_.empty() && boundaries_ > 0) {
      // Only "8=FIX" and whitespace: no delimiter to replace, so the log itself is
      // its normalised text, and it is the one chunk.
      records_.add(log_, log_.size());
    }
    return records_.take();
  }

  // What walk_cuts tells: see log_cuts.h.
  bool keep_going(std::size_t at) {
    if (progress_ == nullptr || at < next_report_) return !stopped_;
    stopped_ = stopped_ || !(*progress_)(at);
    next_report_ = at + step_;
    return !stopped_;
  }
  void content(std::size_t begin, std::size_t end) {
    if (copying_) copy_.append(log_.data() + begin, end - begin);
  }
  void delimiter(std::size_t at, std::size_t) {
    start_copying(at);
    copy_.push_back('|');
  }
  void cut(std::size_t at) {
    // The "8=" at `at` are plain content bytes of the piece so far.
    if (copying_) copy_.resize(copy_.size() - 2);
    finish_piece(at);
    ++boundaries_;
    piece_start_ = at + BEGIN.size();
    follows_begin_ = true;
  }

 private:
  // Switches to copying the piece, which so far is plain log text from piece_start_.
  void start_copying(std::size_t at) {
    if (copying_) return;
    copy_.append(log_.substr(piece_start_, at - piece_start_));
    copying_ = true;
  }

  // The normalised piece from its start up to `end` in the log.
  std::string_view piece_until(std::size_t end) const {
    return copying_ ? std::string_view(copy_).substr(BEGIN.size()) : log_.substr(piece_start_, end - piece_start_);
  }

  void finish_piece(std::size_t end) {
    std::string_view piece = piece_until(end);
    std::size_t lead = leading_whitespace_size(piece);
    if (lead != piece.size()) {
      std::size_t size = piece.size() - lead - trailing_whitespace_size(piece);
      if (!copying_ && lead == 0 && follows_begin_) {
        records_.add(log_.substr(piece_start_ - BEGIN.size(), BEGIN.size() + size), end);
      } else {
        start_copying(end);
        // Put "8=FIX" right in front of the trimmed piece, over whitespace that is
        // dropped anyway.
        copy_.replace(lead, BEGIN.size(), BEGIN);
        records_.add(std::string_view(copy_).substr(lead, BEGIN.size() + size), end);
      }
    }
    copy_.resize(BEGIN.size());
    copying_ = false;
  }

  std::string_view log_;
  const std::function<bool(std::size_t)>* progress_ = nullptr;
  std::size_t step_ = 0;
  std::size_t next_report_ = 0;
  std::size_t piece_start_ = 0;
  bool stopped_ = false;  // progress said stop
  bool follows_begin_ = false;  // the piece follows an "8=FIX" in the log
  bool copying_ = false;        // the piece so far is in copy_
  std::string copy_;
  std::size_t boundaries_ = 0;
  detail::RecordCollector records_;
};

}  // namespace

std::vector<FixMessage> parse_messages(std::string_view log) { return Splitter(log).run(); }

std::vector<FixMessage> parse_messages(std::string_view log, const std::function<bool(std::size_t)>& progress,
                                       std::size_t step) {
  return Splitter(log, dictionary::built_in_vocabulary(), progress, step).run();
}

std::vector<FixMessage> parse_messages(std::string_view log, const dictionary::Vocabulary& vocabulary) {
  return Splitter(log, vocabulary).run();
}

std::vector<FixMessage> parse_messages(std::string_view log, const dictionary::Vocabulary& vocabulary,
                                       const std::function<bool(std::size_t)>& progress, std::size_t step) {
  return Splitter(log, vocabulary, progress, step).run();
}

}  // namespace tagwright::parser

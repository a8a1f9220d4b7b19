// A scanner keeps a long piece's bytes for whoever is handed it, and the piece's chunk is then made
// where those bytes lie.

#include "logstore/piece_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logstore/byte_buffer.h"
#include "logstore/message_entry.h"

namespace tagwright::logstore {
namespace {

struct SeenPiece {
  std::uint64_t start;
  std::string bytes;
  bool kept;
};

// The log's pieces as a scanner hands them over, fed `block` bytes at a time; each piece whose
// bytes start with "K" is asked to be kept, and its kept bytes are checked against it.
std::vector<SeenPiece> scan_keeping(std::string_view log, std::size_t block) {
  std::vector<SeenPiece> seen;
  std::optional<PieceScanner> scanner;
  scanner.emplace(0, false, [&](const Piece& piece) {
    const bool kept = piece.bytes.starts_with("K") && scanner->keep_piece();
    seen.push_back({piece.start, std::string(piece.bytes), kept});
  });
  auto check_kept = [&] {
    std::optional<PieceScanner::KeptBytes> kept = scanner->take_kept();
    if (!kept) return;
    ASSERT_FALSE(seen.empty());
    const SeenPiece* piece = nullptr;
    for (const SeenPiece& p : seen) {
      if (p.kept) piece = &p;
    }
    ASSERT_NE(piece, nullptr);
    // The bytes end where the piece does, and hold it as the log has it.
    ASSERT_LE(kept->start, piece->start);
    EXPECT_EQ(kept->bytes.view().substr(piece->start - kept->start), piece->bytes);
    EXPECT_EQ(kept->bytes.view(), log.substr(kept->start, kept->bytes.size()));
  };
  for (std::size_t at = 0; at < log.size(); at += block) {
    scanner->append(log.substr(at, block));
    scanner->scan();
    check_kept();
  }
  scanner->finish();
  check_kept();
  return seen;
}

TEST(PieceScanner, KeepsAPieceItHandsOverAndCutsTheRestAsBefore) {
  const std::string long_run(300'000, 'k');
  const std::vector<std::string> pieces = {
      "", ".4.4|35=0|\n", "K.4.4|58=" + long_run + "|10=000|\n", ".4.4|35=1|\n", "K.4.4|35=2|\n", "K.4.4|58=end|"};
  std::string log;
  for (std::size_t i = 0; i < pieces.size(); ++i) log += (i == 0 ? "" : "8=FIX") + pieces[i];
  struct Case {
    std::size_t block;
    std::vector<bool> kept;  // per piece; empty: as the scans fall
  };
  const Case cases[] = {
      // Each piece cut by a scan of its own: every one asked for is kept.
      {7, {false, false, true, false, true, true}},
      {4096, {}},
      {65536, {}},
      // One scan cuts all but the last: a second piece asked for while one is kept stays with the
      // scanner; the last, handed over by finish() once the first was taken, is kept.
      {log.size(), {false, false, true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    const std::vector<SeenPiece> seen = scan_keeping(log, c.block);
    ASSERT_EQ(seen.size(), pieces.size());
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(seen[i].start, start);
      EXPECT_EQ(seen[i].bytes, pieces[i]);
      if (!c.kept.empty()) {
        EXPECT_EQ(seen[i].kept, c.kept[i]);
      }
      start += pieces[i].size() + 5;
    }
  }
}

TEST(PieceScanner, MakesAPieceChunkWhereItLies) {
  struct Case {
    std::string bytes;        // the log's bytes handed over
    std::size_t piece_begin;  // where the piece starts among them; it ends with them
    bool has_delimiters;
    std::optional<std::string> chunk;
  };
  const std::string run(100'000, 'r');
  const Case cases[] = {
      {"8=FIX.4.4|35=D|\n", 5, false, "8=FIX.4.4|35=D|"},
      {"8=FIX.4.4\x01" "35=D\x01\n", 5, true, "8=FIX.4.4|35=D|"},
      // The log's start: no "8=FIX" before the text, nor room for it.
      {"abc", 0, false, "8=FIXabc"},
      {"  \t.4.4^A35=D\\x0158=a^Bc\\x02\x01 ", 0, true, "8=FIX.4.4|35=D|58=a^Bc\\x02|"},
      {"xx8=FIX .4.4\x01" "58=" + run + "^A" + run + "\x01", 7, true,
       "8=FIX.4.4|58=" + run + "|" + run + "|"},
      {"8=FIX.4.4\x01" "58=" + run + "\\x01" + run + "\x01" "10=0", 5, true,
       "8=FIX.4.4|58=" + run + "|" + run + "|10=0"},
      {"8=FIX \n\t ", 5, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 30)));
    ByteBuffer bytes;
    bytes.append(c.bytes);
    const bool made = piece_chunk_in_place(bytes, c.piece_begin, c.has_delimiters);
    ASSERT_EQ(made, c.chunk.has_value());
    if (made) {
      EXPECT_TRUE(bytes.view() == *c.chunk) << bytes.view().substr(0, 60);
    }
  }
}

}  // namespace
}  // namespace tagwright::logstore

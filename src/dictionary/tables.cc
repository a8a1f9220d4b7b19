/*
 * Holds the fixed texts of the built-in vocabulary (tag names, message type names and descriptions
 * of a few coded field values) and answers lookups with 16-bit ids into one combined text array.
 * At compile time every table is copied into TEXTS, behind the empty text (id 0) and "Unknown" (id
 * 1), and each table's texts take a consecutive run of ids in TABLES order. Tag names are found
 * through an array indexed by tag number. Coded values are found through ValueIndex arrays indexed
 * by the value's character. Both are built at compile time, with checks that stop the build on a
 * malformed or repeated key. field_ids combines the tag-number, tag-name and value-description
 * lookups for one field.
 */
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "dictionary/tags.h"
#include "dictionary/text_ids.h"

// The dictionary's constant tables and the indexes built from them at compile time.
// Tables are written as (key, text) pairs in their natural order; lookups go through
// arrays indexed by tag number or by the value's character, so a field costs a few
// loads instead of a scan of the keys.

namespace tagwright::dictionary {
namespace {

// One table row: the key as written in a message (a tag number or a coded value) and the text it
// stands for. Both are views of string literals, so they stay valid for the whole program.
struct Entry {
  std::string_view key;
  std::string_view text;
};

// Maps a tag number to a tag name. Every key must pass key_number (one to three digits, no leading
// zero) and be unique, or TAG_NAME_IDS stops the build. Row order decides only which id each name
// gets: a name's id is first_id(TAG_NAMES) plus its row index.
constexpr Entry TAG_NAMES[] = {
    {"1", "Account"},
    {"6", "AvgPx"},
    {"7", "BeginSeqNo"},
    {"8", "BeginString"},
    {"9", "BodyLength"},
    {"10", "CheckSum"},
    {"11", "ClOrdID"},
    {"14", "CumQty"},
    {"15", "Currency"},
    {"16", "EndSeqNo"},
    {"17", "ExecID"},
    {"18", "ExecInst"},
    {"19", "ExecRefID"},
    {"20", "ExecTransType"},
    {"21", "HandlInst"},
    {"22", "SecurityIDSource"},
    {"23", "IOIID"},
    {"25", "IOIQltyInd"},
    {"27", "IOIQty"},
    {"28", "IOITransType"},
    {"29", "LastCapacity"},
    {"30", "LastMkt"},
    {"31", "LastPx"},
    {"32", "LastQty"},
    {"33", "NoLinesOfText"},
    {"34", "MsgSeqNum"},
    {"35", "MsgType"},
    {"36", "NewSeqNo"},
    {"37", "OrderID"},
    {"38", "OrderQty"},
    {"39", "OrdStatus"},
    {"40", "OrdType"},
    {"41", "OrigClOrdID"},
    {"43", "PossDupFlag"},
    {"44", "Price"},
    {"45", "RefSeqNum"},
    {"47", "Rule80A"},
    {"48", "SecurityID"},
    {"49", "SenderCompID"},
    {"50", "SenderSubID"},
    {"52", "SendingTime"},
    {"53", "Quantity"},
    {"54", "Side"},
    {"55", "Symbol"},
    {"56", "TargetCompID"},
    {"57", "TargetSubID"},
    {"58", "Text"},
    {"59", "TimeInForce"},
    {"60", "TransactTime"},
    {"61", "Urgency"},
    {"63", "SettlType"},
    {"64", "SettlDate"},
    {"65", "SymbolSfx"},
    {"75", "TradeDate"},
    {"76", "ExecBroker"},
    {"77", "PositionEffect"},
    {"78", "NoAllocs"},
    {"79", "AllocAccount"},
    {"80", "AllocQty"},
    {"97", "PossResend"},
    {"98", "EncryptMethod"},
    {"99", "StopPx"},
    {"100", "ExDestination"},
    {"102", "CxlRejReason"},
    {"103", "OrdRejReason"},
    {"108", "HeartBtInt"},
    {"109", "ClientID"},
    {"110", "MinQty"},
    {"111", "MaxFloor"},
    {"112", "TestReqID"},
    {"114", "LocateReqd"},
    {"115", "OnBehalfOfCompID"},
    {"116", "OnBehalfOfSubID"},
    {"117", "QuoteID"},
    {"122", "OrigSendingTime"},
    {"123", "GapFillFlag"},
    {"126", "ExpireTime"},
    {"127", "DKReason"},
    {"128", "DeliverToCompID"},
    {"129", "DeliverToSubID"},
    {"131", "QuoteReqID"},
    {"132", "BidPx"},
    {"133", "OfferPx"},
    {"134", "BidSize"},
    {"135", "OfferSize"},
    {"141", "ResetSeqNumFlag"},
    {"142", "SenderLocationID"},
    {"143", "TargetLocationID"},
    {"144", "OnBehalfOfLocationID"},
    {"145", "DeliverToLocationID"},
    {"150", "ExecType"},
    {"151", "LeavesQty"},
    {"152", "CashOrderQty"},
    {"167", "SecurityType"},
    {"168", "EffectiveTime"},
    {"198", "SecondaryOrderID"},
    {"200", "MaturityMonthYear"},
    {"201", "PutOrCall"},
    {"202", "StrikePrice"},
    {"207", "SecurityExchange"},
    {"210", "MaxShow"},
    {"211", "PegOffsetValue"},
    {"229", "TradeOriginationDate"},
    {"262", "MDReqID"},
    {"263", "SubscriptionRequestType"},
    {"264", "MarketDepth"},
    {"267", "NoMDEntryTypes"},
    {"268", "NoMDEntries"},
    {"269", "MDEntryType"},
    {"270", "MDEntryPx"},
    {"271", "MDEntrySize"},
    {"272", "MDEntryDate"},
    {"273", "MDEntryTime"},
    {"274", "TickDirection"},
    {"275", "MDMkt"},
    {"276", "QuoteCondition"},
    {"277", "TradeCondition"},
    {"278", "MDEntryID"},
    {"279", "MDUpdateAction"},
    {"280", "MDEntryRefID"},
    {"281", "MDReqRejReason"},
    {"282", "MDEntryOriginator"},
    {"283", "LocationID"},
    {"284", "DeskID"},
    {"286", "OpenCloseSettlFlag"},
    {"290", "MDEntryPositionNo"},
    {"336", "TradingSessionID"},
    {"340", "TradSesStatus"},
    {"371", "RefTagID"},
    {"372", "RefMsgType"},
    {"373", "SessionRejectReason"},
    {"378", "ExecRestatementReason"},
    {"382", "NoMiscFees"},
    {"383", "MaxMessageSize"},
    {"384", "NoMsgTypes"},
    {"385", "MsgDirection"},
    {"409", "LiquidityIndType"},
    {"410", "WtAverageLiquidity"},
    {"423", "PriceType"},
    {"424", "DayOrderQty"},
    {"425", "DayCumQty"},
    {"426", "DayAvgPx"},
    {"427", "GTBookingInst"},
    {"429", "ListStatusType"},
    {"430", "NetGrossInd"},
    {"431", "ListOrderStatus"},
    {"432", "ExpireDate"},
    {"433", "ListExecInstType"},
    {"434", "CxlRejResponseTo"},
    {"439", "ClearingFirm"},
    {"440", "ClearingAccount"},
    {"442", "MultiLegReportingType"},
    {"447", "PartyIDSource"},
    {"448", "PartyID"},
    {"452", "PartyRole"},
    {"453", "NoPartyIDs"},
    {"460", "Product"},
    {"461", "CFICode"},
    {"526", "SecondaryClOrdID"},
    {"527", "SecondaryExecID"},
    {"528", "OrderCapacity"},
    {"529", "OrderRestrictions"},
    {"530", "MassCancelRequestType"},
    {"531", "MassCancelResponse"},
    {"532", "MassCancelRejectReason"},
    {"533", "TotalAffectedOrders"},
    {"571", "TradeReportID"},
    {"572", "TradeReportRefID"},
    {"573", "MatchStatus"},
    {"574", "MatchType"},
    {"584", "MassStatusReqID"},
    {"585", "MassStatusReqType"},
    {"636", "WorkingIndicator"},
    {"660", "AcctIDSource"},
    {"693", "PosReqID"},
    {"702", "NoPositions"},
    {"703", "PosType"},
    {"704", "LongQty"},
    {"705", "ShortQty"},
    {"706", "QuantityType"},
    {"707", "PosAmtType"},
    {"708", "PosAmt"},
    {"710", "PosReqID"},
    {"715", "ClearingBusinessDate"},
    {"721", "PosMaintRptID"},
    {"722", "PosMaintStatus"},
    {"724", "PosReqType"},
    {"727", "TotalNumPosReports"},
    {"728", "PosReqResult"},
    {"730", "SettlPrice"},
    {"731", "SettlPriceType"},
    {"753", "NoPosAmt"},
    {"912", "LastRptRequested"},
};

// Maps a MsgType (35) value to a message name. Keys are one character, or "A" plus one character,
// the only forms ValueIndex can hold. Any other form, or a repeated key, stops the build in
// index_values.
constexpr Entry MSG_TYPE_NAMES[] = {
    {"0", "Heartbeat"},
    {"1", "TestRequest"},
    {"2", "ResendRequest"},
    {"3", "Reject"},
    {"4", "SequenceReset"},
    {"5", "Logout"},
    {"6", "IOI"},
    {"7", "Advertisement"},
    {"8", "ExecutionReport"},
    {"9", "OrderCancelReject"},
    {"A", "Logon"},
    {"B", "News"},
    {"C", "Email"},
    {"D", "NewOrderSingle"},
    {"E", "NewOrderList"},
    {"F", "OrderCancelRequest"},
    {"G", "OrderCancelReplaceRequest"},
    {"H", "OrderStatusRequest"},
    {"J", "AllocationInstruction"},
    {"K", "ListCancelRequest"},
    {"L", "ListExecute"},
    {"M", "ListStatusRequest"},
    {"N", "ListStatus"},
    {"P", "AllocationInstructionAck"},
    {"Q", "DontKnowTrade"},
    {"R", "QuoteRequest"},
    {"S", "Quote"},
    {"T", "SettlementInstructions"},
    {"V", "MarketDataRequest"},
    {"W", "MarketDataSnapshotFullRefresh"},
    {"X", "MarketDataIncrementalRefresh"},
    {"Y", "MarketDataRequestReject"},
    {"Z", "QuoteCancel"},
    {"AA", "QuoteAcknowledgement"},
    {"AB", "SecurityDefinitionRequest"},
    {"AE", "TradeCaptureReport"},
    {"AG", "TradeCaptureReportAck"},
    {"AI", "QuoteStatusReport"},
    {"AK", "Confirmation"},
    {"AL", "PositionMaintenanceRequest"},
    {"AM", "PositionMaintenanceReport"},
    {"AN", "RequestForPositions"},
    {"AO", "RequestForPositionsAck"},
    {"AP", "PositionReport"},
    {"AQ", "TradeCaptureReportRequestAck"},
    {"AR", "TradeCaptureReportAck"},
    {"AS", "AllocationReport"},
    {"AT", "AllocationReportAck"},
    {"AU", "ConfirmationAck"},
};

// Maps a Side (54) value to its name. A value not listed gives the empty text, not "Unknown",
// because SIDES is built with EMPTY_TEXT_ID as its fallback.
constexpr Entry SIDE_NAMES[] = {
    {"1", "BUY"},
    {"2", "SELL"},
    {"3", "BUY MINUS"},
    {"4", "SELL PLUS"},
    {"5", "SELL SHORT"},
    {"6", "SELL SHORT EXEMPT"},
    {"7", "UNDISCLOSED"},
    {"8", "CROSS"},
    {"9", "CROSS SHORT"},
};

// Descriptions of OrdStatus (39) values, indexed by ORD_STATUSES. Equal texts here and in
// EXEC_TYPE_DESCRIPTIONS still get separate ids, one per row.
constexpr Entry ORD_STATUS_DESCRIPTIONS[] = {
    {"0", "New"},
    {"1", "Partially filled"},
    {"2", "Filled"},
    {"3", "Done for day"},
    {"4", "Canceled"},
    {"5", "Replaced"},
    {"6", "Pending Cancel"},
    {"7", "Stopped"},
    {"8", "Rejected"},
    {"9", "Suspended"},
    {"A", "Pending New"},
    {"B", "Calculated"},
    {"C", "Expired"},
    {"D", "Accepted for bidding"},
    {"E", "Pending Replace"},
};

constexpr Entry EXEC_TYPE_DESCRIPTIONS[] = {
    {"0", "New"},
    {"1", "Partial fill (deprecated)"},
    {"2", "Fill (deprecated)"},
    {"3", "Done for day"},
    {"4", "Canceled"},
    {"5", "Replaced"},
    {"6", "Pending Cancel"},
    {"7", "Stopped"},
    {"8", "Rejected"},
    {"9", "Suspended"},
    {"A", "Pending New"},
    {"B", "Calculated"},
    {"C", "Expired"},
    {"D", "Restated"},
    {"E", "Pending Replace"},
    {"F", "Trade"},
    {"G", "Trade Correct"},
    {"H", "Trade Cancel"},
    {"I", "Order Status"},
};

constexpr Entry ORD_TYPE_DESCRIPTIONS[] = {
    {"1", "Market"},
    {"2", "Limit"},
    {"3", "Stop"},
    {"4", "Stop Limit"},
    {"5", "Market On Close"},
    {"6", "With Or Without"},
    {"7", "Limit Or Better"},
    {"8", "Limit With Or Without"},
    {"9", "On Basis"},
    {"P", "Pegged"},
};

constexpr Entry TIME_IN_FORCE_DESCRIPTIONS[] = {
    {"0", "DAY"},
    {"1", "GTC"},
    {"2", "OPG"},
    {"3", "IOC"},
    {"4", "FOK"},
    {"5", "GTX"},
    {"6", "GTD"},
};

constexpr Entry HANDL_INST_DESCRIPTIONS[] = {
    {"1", "Automated execution, no intervention"},
    {"2", "Automated execution, intervention OK"},
    {"3", "Manual order"},
};

constexpr Entry ENCRYPT_METHOD_DESCRIPTIONS[] = {
    {"0", "NONE OTHER"},
    {"1", "PKCS"},
    {"2", "DES"},
    {"3", "PKCS DES"},
    {"4", "PGP DES"},
    {"5", "PGP DES MD5"},
    {"6", "PEM DES MD5"},
};

constexpr Entry SECURITY_ID_SOURCE_DESCRIPTIONS[] = {
    {"1", "CUSIP"},
    {"2", "SEDOL"},
    {"3", "QUIK"},
    {"4", "ISIN"},
    {"5", "RIC"},
    {"8", "Exchange Symbol"},
};

// Every table's texts, one after another, behind the empty text and "Unknown", so
// that one 16-bit id names any text the dictionary can give.
constexpr std::span<const Entry> TABLES[] = {
    TAG_NAMES,           MSG_TYPE_NAMES,         SIDE_NAMES,
    ORD_STATUS_DESCRIPTIONS, EXEC_TYPE_DESCRIPTIONS, ORD_TYPE_DESCRIPTIONS,
    TIME_IN_FORCE_DESCRIPTIONS, HANDL_INST_DESCRIPTIONS, ENCRYPT_METHOD_DESCRIPTIONS,
    SECURITY_ID_SOURCE_DESCRIPTIONS,
};

// The two texts placed before every table, at EMPTY_TEXT_ID and UNKNOWN_TEXT_ID (0 and 1 in
// text_ids.h). Because of them, table ids start at 2.
constexpr std::size_t FIXED_TEXTS = 2;

// The size of TEXTS: the two fixed texts plus one slot for each row of every table, summed at
// compile time.
constexpr std::size_t text_count() {
  std::size_t n = FIXED_TEXTS;
  for (auto table : TABLES) n += table.size();
  return n;
}

// Fills ids 0 and 1, then copies each table's texts in TABLES order. A row's id is therefore
// FIXED_TEXTS plus the sizes of the tables before it plus its index in its own table. For example,
// "Account", the first row of TAG_NAMES, gets id 2, and "Heartbeat" gets 2 plus the number of
// TAG_NAMES rows.
constexpr auto TEXTS = [] {
  std::array<std::string_view, text_count()> texts{};
  texts[EMPTY_TEXT_ID] = "";
  texts[UNKNOWN_TEXT_ID] = "Unknown";
  std::size_t next = FIXED_TEXTS;
  for (auto table : TABLES) {
    for (const Entry& e : table) texts[next++] = e.text;
  }
  return texts;
}();
// TextId is std::uint16_t, so only 65536 distinct ids exist. A text past that count could not be
// given an id of its own.
static_assert(TEXTS.size() <= 0x10000, "text ids are 16 bits");

// The id of the first text of `table` in TEXTS.
constexpr TextId first_id(std::span<const Entry> table) {
  std::size_t id = FIXED_TEXTS;
  for (auto t : TABLES) {
    // Tables are told apart by the address of their first row, not by their contents. The span
    // passed in must therefore point at one of the arrays listed in TABLES.
    if (t.data() == table.data()) return static_cast<TextId>(id);
    id += t.size();
  }
  // Throwing during constant evaluation stops the build. Every caller of first_id here runs while
  // a constexpr table is being built, so a table left out of TABLES is caught at compile time.
  throw "table not listed in TABLES";
}

// The largest number a three-digit key can have. TAG_NAME_IDS holds one slot for each number from
// 0 to 999.
constexpr int MAX_TAG_KEY = 999;

// Reads a tag text as a dictionary key. "35" gives 35, while "035", "0", "", "1234", "3a" and "-1"
// all give NOT_A_TAG_KEY. Because of the length limit the result is at most 999 and cannot
// overflow, so it always fits the TAG_NAME_IDS array.
constexpr int key_number(std::string_view tag) {
  if (tag.empty() || tag.size() > 3 || tag[0] == '0') return NOT_A_TAG_KEY;
  int n = 0;
  for (char c : tag) {
    if (c < '0' || c > '9') return NOT_A_TAG_KEY;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Maps a tag number to the text id of its name, with UNKNOWN_TEXT_ID where no row has that number.
// Ids are handed out in TAG_NAMES order starting at first_id, which matches where TEXTS placed the
// same texts.
constexpr auto TAG_NAME_IDS = [] {
  std::array<TextId, MAX_TAG_KEY + 1> ids{};
  ids.fill(UNKNOWN_TEXT_ID);
  TextId id = first_id(TAG_NAMES);
  for (const Entry& e : TAG_NAMES) {
    int n = key_number(e.key);
    if (n == NOT_A_TAG_KEY) throw "tag keys are one to three digits without a leading zero";
    // A slot that still holds UNKNOWN_TEXT_ID is free, since table ids start at FIXED_TEXTS and
    // are never 1. A second write to a slot therefore means a repeated key.
    if (ids[n] != UNKNOWN_TEXT_ID) throw "tag keys are unique";
    ids[n] = id++;
  }
  return ids;
}();

// Values of coded fields are one ASCII character, or for message types also "A"
// followed by one: two arrays indexed by the (last) character cover them all.
struct ValueIndex {
  // The text id for a one-character value, indexed by its ASCII code.
  std::array<TextId, 128> single{};
  // The text id for a two-character value that starts with 'A', indexed by its second character.
  // For example, "AE" is found at after_a['E'].
  std::array<TextId, 128> after_a{};
  // The answer for any value not in the table, including empty, longer and non-ASCII values.
  TextId fallback = EMPTY_TEXT_ID;

  // Answers in constant time. "A" alone goes through single (Logon in MSG_TYPES), and "AA" goes
  // through after_a. Casting to unsigned char keeps bytes above 127 from becoming negative
  // indexes; they give the fallback instead. "AZ" also gives the fallback, because its slot was
  // never filled.
  TextId find(std::string_view value) const {
    if (value.size() == 1) {
      auto c = static_cast<unsigned char>(value[0]);
      return c < 128 ? single[c] : fallback;
    }
    if (value.size() == 2 && value[0] == 'A') {
      auto c = static_cast<unsigned char>(value[1]);
      return c < 128 ? after_a[c] : fallback;
    }
    return fallback;
  }
};

// Builds the index for one table. Both arrays start filled with the fallback. Each row then writes
// its id into the array chosen by its key length, at the key's last character. Ids run from
// first_id(table) in row order, the same ids TEXTS gives those rows.
constexpr ValueIndex index_values(std::span<const Entry> table, TextId fallback) {
  ValueIndex index;
  index.single.fill(fallback);
  index.after_a.fill(fallback);
  index.fallback = fallback;
  TextId id = first_id(table);
  for (const Entry& e : table) {
    // The array is chosen before the key's form is checked, but the check on the next line throws
    // before any slot is written.
    auto& slots = e.key.size() == 1 ? index.single : index.after_a;
    if (e.key.size() != 1 && !(e.key.size() == 2 && e.key[0] == 'A')) throw "value key of an unexpected form";
    auto c = static_cast<unsigned char>(e.key.back());
    // A slot that differs from the fallback means two rows share a key. The fallback (0 or 1) is
    // never a table id, so this test cannot mistake a free slot for a filled one.
    if (c >= 128 || slots[c] != fallback) throw "value keys are unique ASCII";
    slots[c] = id++;
  }
  return index;
}

// Message types fall back to "Unknown", as tag names do. The coded-value indexes below fall back
// to the empty text, meaning no description.
constexpr ValueIndex MSG_TYPES = index_values(MSG_TYPE_NAMES, UNKNOWN_TEXT_ID);
constexpr ValueIndex SIDES = index_values(SIDE_NAMES, EMPTY_TEXT_ID);
constexpr ValueIndex ORD_STATUSES = index_values(ORD_STATUS_DESCRIPTIONS, EMPTY_TEXT_ID);
constexpr ValueIndex EXEC_TYPES = index_values(EXEC_TYPE_DESCRIPTIONS, EMPTY_TEXT_ID);
constexpr ValueIndex ORD_TYPES = index_values(ORD_TYPE_DESCRIPTIONS, EMPTY_TEXT_ID);
constexpr ValueIndex TIMES_IN_FORCE = index_values(TIME_IN_FORCE_DESCRIPTIONS, EMPTY_TEXT_ID);
constexpr ValueIndex HANDL_INSTS = index_values(HANDL_INST_DESCRIPTIONS, EMPTY_TEXT_ID);
constexpr ValueIndex ENCRYPT_METHODS = index_values(ENCRYPT_METHOD_DESCRIPTIONS, EMPTY_TEXT_ID);
constexpr ValueIndex SECURITY_ID_SOURCES = index_values(SECURITY_ID_SOURCE_DESCRIPTIONS, EMPTY_TEXT_ID);

}  // namespace

// An id past the end of TEXTS gives an empty view rather than reading out of bounds.
std::string_view text(TextId id) { return id < TEXTS.size() ? TEXTS[id] : std::string_view{}; }

// The size of TEXTS, which is also the first id a TextInterner gives to a richer vocabulary's own
// texts.
std::size_t built_in_text_count() { return TEXTS.size(); }

int tag_key_number(std::string_view tag) { return key_number(tag); }

// Any key outside 0 to 999 gives "Unknown" without indexing the array. That covers NOT_A_TAG_KEY
// (-1) and the larger numbers a richer vocabulary's tags may carry.
TextId tag_name_id(int tag_key) {
  return tag_key >= 0 && tag_key <= MAX_TAG_KEY ? TAG_NAME_IDS[tag_key] : UNKNOWN_TEXT_ID;
}

TextId msg_type_name_id(std::string_view value) { return MSG_TYPES.find(value); }

TextId side_name_id(std::string_view value) { return SIDES.find(value); }

namespace {

// Only nine tags have coded-value tables; any other key, NOT_A_TAG_KEY included, gives the empty
// text. The case labels are the numbers tags.h derives from each tag's text, so, for example, tag
// 54 goes to SIDES.
inline TextId coded_value_id(int tag_key, std::string_view value) {
  switch (tag_key) {
    case tags::MSG_TYPE.number: return MSG_TYPES.find(value);
    case tags::ORD_STATUS.number: return ORD_STATUSES.find(value);
    case tags::ORD_TYPE.number: return ORD_TYPES.find(value);
    case tags::SIDE.number: return SIDES.find(value);
    case tags::TIME_IN_FORCE.number: return TIMES_IN_FORCE.find(value);
    case tags::EXEC_TYPE.number: return EXEC_TYPES.find(value);
    case tags::HANDL_INST.number: return HANDL_INSTS.find(value);
    case tags::ENCRYPT_METHOD.number: return ENCRYPT_METHODS.find(value);
    case tags::SECURITY_ID_SOURCE.number: return SECURITY_ID_SOURCES.find(value);
    default: return EMPTY_TEXT_ID;
  }
}

}  // namespace

TextId value_description_id(int tag_key, std::string_view value) { return coded_value_id(tag_key, value); }

// Parses the tag text once and passes the key to both lookups. Tag "54" with value "2" gives {54,
// id of "Side", id of "SELL"}, and tag "1234" gives {NOT_A_TAG_KEY, UNKNOWN_TEXT_ID,
// EMPTY_TEXT_ID}.
FieldIds field_ids(std::string_view tag, std::string_view value) {
  const int key = key_number(tag);
  return {key, tag_name_id(key), coded_value_id(key, value)};
}

}  // namespace tagwright::dictionary

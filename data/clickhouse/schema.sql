-- FIX messages as tagwright-decode --rows writes them, one row a message.
-- Loads on ClickHouse 18.16 (Debian 12) and on current releases: no Map, no DateTime64, no
-- Nullable; times are milliseconds (and nanoseconds) since 1970-01-01 UTC in their own columns.
-- Run on every server of the cluster: clickhouse-client --multiquery < schema.sql
-- The cluster is named fix_cluster in the servers' remote_servers (see the README).

CREATE DATABASE IF NOT EXISTS fix;

-- One server's share of the messages: a partition a day, sorted for the common questions (one
-- session's messages in time order).
CREATE TABLE IF NOT EXISTS fix.messages
(
    row UInt64,
    file String,
    session String,
    begin_string String,
    sender_comp_id String,
    target_comp_id String,
    msg_seq_num UInt64,
    msg_type String,
    msg_type_label String,
    sending_time String,
    sending_time_ms Int64,
    sending_time_ns Int64,
    received String,
    received_ms Int64,
    direction String,
    cl_ord_id String,
    orig_cl_ord_id String,
    order_id String,
    exec_type String,
    ord_status String,
    symbol String,
    side String,
    order_qty String,
    price String,
    last_qty String,
    last_px String,
    text String,
    tags Array(UInt32),
    values Array(String),
    raw String
)
ENGINE = MergeTree()
PARTITION BY toDate(toDateTime(intDiv(sending_time_ms, 1000), 'UTC'))
ORDER BY (session, sending_time_ms, file, row);

-- The firm-wide view: every server's fix.messages as one table. A session's messages all go to
-- one shard, so that its sequence numbers can be followed there.
CREATE TABLE IF NOT EXISTS fix.messages_all AS fix.messages
ENGINE = Distributed(fix_cluster, fix, messages, cityHash64(session));

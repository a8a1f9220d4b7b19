-- What tagwright-decode --summary tells of a log, asked of the messages in ClickHouse
-- (data/clickhouse/schema.sql). Plain SQL that ClickHouse 18.16 runs too: no window functions,
-- so each stream's messages are gathered in an array, in their order in the log, and read there.
-- A message is known by its file and row; a stream's messages are in order by (file, row), so a
-- session written over several files needs file names that sort in time order.
-- Each query starts with a line "-- answer: NAME"; tools run them one at a time.
-- The figures are those of fix.messages_all (every shard); use fix.messages for one server.

-- answer: gaps
-- Every MsgSeqNum gap of each stream: the row of the message at which it was seen, the number
-- expected and the number received; confirmed = 1 when the other side's first ResendRequest
-- after it asks for it again (0: the numbers are only missing from this log). The rules, as far
-- as arrays follow them: a Logon with ResetSeqNumFlag=Y or MsgSeqNum 1 starts a new numbering; a
-- PossDup message is a resend and never opens a gap; a SequenceReset gap fill moves the expected
-- number up to NewSeqNo, a reset sets it to NewSeqNo. Where SQL follows the rules only roughly:
-- the expected number is the one after the previous message's (not a running maximum), so a
-- number too low without PossDupFlag (which the decoder reports apart and does not count) is
-- taken here as the new base; a Logout whose Text names the missing numbers does not confirm a
-- gap here.
SELECT
    begin_string,
    sender,
    target,
    gap.1 AS file,
    gap.2 AS row,
    gap.3 AS expected,
    gap.4 AS received,
    if(first_request_begin > 0 AND first_request_begin < gap.4
       AND (first_request_end = 0 OR first_request_end >= gap.3), 1, 0) AS confirmed
FROM
(
    SELECT begin_string, sender, target, gap,
        arrayFirstIndex(r -> (r.1, r.2) > (gap.1, gap.2), requests) AS first_request,
        if(first_request = 0, toUInt64(0), requests[first_request].3) AS first_request_begin,
        if(first_request = 0, toUInt64(0), requests[first_request].4) AS first_request_end
    FROM
    (
        SELECT begin_string, sender, target,
            -- (file, row, seq, opens a new numbering, sets the number, number after it, is a resend)
            arraySort(m -> (m.1, m.2), groupArray(message)) AS chain,
            -- Each message beside the one before it (lambdas take arrays, never capture them: a
            -- captured array would be copied for every element).
            arrayPushFront(arrayPopBack(chain), chain[1]) AS previous,
            arrayFilter(g -> g.4 > 0,
                arrayMap((m, p, i) -> if(i = 1 OR m.4 OR m.5 OR m.7 OR m.3 <= p.6 + 1,
                                         (m.1, m.2, toUInt64(0), toUInt64(0)),
                                         (m.1, m.2, p.6 + 1, m.3)),
                         chain, previous, arrayEnumerate(chain))) AS gaps
        FROM
        (
            SELECT begin_string, sender_comp_id AS sender, target_comp_id AS target,
                values[indexOf(tags, 43)] = 'Y' AS poss_dup,
                msg_type = '4' AND values[indexOf(tags, 123)] = 'Y' AS gap_fill,
                toUInt64OrZero(values[indexOf(tags, 36)]) AS new_seq_no,
                (file, row, msg_seq_num,
                 msg_type = 'A' AND (values[indexOf(tags, 141)] = 'Y' OR msg_seq_num = 1),
                 msg_type = '4' AND NOT gap_fill,
                 multiIf(msg_type = '4' AND NOT gap_fill, toUInt64(new_seq_no - 1),
                         gap_fill, greatest(msg_seq_num, toUInt64(new_seq_no - 1)),
                         msg_seq_num),
                 poss_dup) AS message
            FROM fix.messages_all
            WHERE msg_seq_num > 0 AND NOT (poss_dup AND NOT gap_fill)
        )
        GROUP BY begin_string, sender, target
    )
    ARRAY JOIN gaps AS gap
    ANY LEFT JOIN
    (
        -- The other side's ResendRequests, as (file, row, BeginSeqNo, EndSeqNo), in log order.
        SELECT begin_string, target_comp_id AS sender, sender_comp_id AS target,
            arraySort(r -> (r.1, r.2), groupArray((file, row,
                toUInt64OrZero(values[indexOf(tags, 7)]), toUInt64OrZero(values[indexOf(tags, 16)])))) AS requests
        FROM fix.messages_all
        WHERE msg_type = '2'
        GROUP BY begin_string, sender, target
    ) USING (begin_string, sender, target)
)
ORDER BY begin_string, sender, target, file, row;

-- answer: rejects
-- Every reject with the row of the message it refers to (NULL when none qualifies), and its
-- reason code (SessionRejectReason, BusinessRejectReason, CxlRejReason or OrdRejReason): a Reject,
-- and a BusinessMessageReject with a RefSeqNum above 0, by that MsgSeqNum; a BusinessMessageReject
-- without, by BusinessRejectRefID as a ClOrdID; an OrderCancelReject by its ClOrdID among the
-- other side's cancels and replaces; a rejected ExecutionReport by its ClOrdID among the other
-- side's orders, cancels and replaces. Each time the latest such message the other side sent
-- before the reject. Where SQL follows the rules only roughly: a RefSeqNum is looked for over the
-- whole stream, not only since its latest Logon that reset the numbers.
SELECT file, row, msg_type, reason, text,
    if(countIf(found) = 0, NULL, maxIf(ref_row, found)) AS refers_to
FROM
(
    SELECT file, row, msg_type, reason, text, ref_row, matched = 1 AND (ref_file, ref_row) < (file, row) AS found
    FROM
    (
        SELECT file, row, msg_type, text, begin_string, sender_comp_id AS sender, target_comp_id AS target,
            multiIf(msg_type = '3', values[indexOf(tags, 373)], msg_type = 'j', values[indexOf(tags, 380)],
                    msg_type = '9', values[indexOf(tags, 102)], values[indexOf(tags, 103)]) AS reason,
            toUInt64OrZero(values[indexOf(tags, 45)]) AS ref_seq_num,
            multiIf(msg_type = '3' OR (msg_type = 'j' AND ref_seq_num > 0), 'seq',
                    msg_type = 'j', 'id', msg_type = '9', 'cancel', 'order') AS ref_kind,
            multiIf(ref_kind = 'seq', toString(ref_seq_num), ref_kind = 'id', values[indexOf(tags, 379)],
                    cl_ord_id) AS ref_key
        FROM fix.messages_all
        WHERE msg_type IN ('3', 'j', '9') OR (msg_type = '8' AND (exec_type = '8' OR ord_status = '8'))
    )
    ALL LEFT JOIN
    (
        -- Each message of the other side under every key a reject may name it by.
        SELECT begin_string, target_comp_id AS sender, sender_comp_id AS target,
            file AS ref_file, row AS ref_row, toUInt8(1) AS matched,
            arrayJoin(arrayFilter(k -> k.2 != '', [
                ('seq', toString(msg_seq_num)),
                ('id', cl_ord_id),
                ('cancel', if(msg_type IN ('F', 'G'), cl_ord_id, '')),
                ('order', if(msg_type IN ('D', 'F', 'G'), cl_ord_id, ''))])) AS ref,
            ref.1 AS ref_kind, ref.2 AS ref_key
        FROM fix.messages_all
    ) USING (begin_string, sender, target, ref_kind, ref_key)
)
GROUP BY file, row, msg_type, reason, text
ORDER BY file, row;

-- answer: latency
-- Ack, fill and cancel latencies by session, in nanoseconds of SendingTime, and over every
-- session on the lines whose session is empty: count, then by nearest rank (the value at
-- position ceil(p/100 * n) of the sorted list) p50, p95, p99, then max. ack: from a
-- NewOrderSingle to the other side's first ExecutionReport with its ClOrdID; fill: to the first
-- with ExecType F (or 1 or 2 before FIX 4.3); cancel: from an OrderCancelRequest to the first
-- ExecutionReport with ExecType 4 or OrderCancelReject with its ClOrdID. quantilesExact would be
-- shorter, but takes the element at floor(p * n) and so differs from nearest rank when p * n is
-- whole. Where SQL follows the rules only roughly: the times are always SendingTime, where the
-- decoder, given a log read with --lines, uses the receive times when every message involved
-- has a dated one.
SELECT scope AS session, kind, n AS count,
    sorted[toUInt64(ceil(0.50 * n))] AS p50_ns,
    sorted[toUInt64(ceil(0.95 * n))] AS p95_ns,
    sorted[toUInt64(ceil(0.99 * n))] AS p99_ns,
    sorted[n] AS max_ns
FROM
(
SELECT scope, kind, count() AS n, arraySort(groupArray(latency_ns)) AS sorted
FROM
(
    SELECT session, kind, argMin(answer_ns, answer_row) - request_ns AS latency_ns
    FROM
    (
        SELECT session, begin_string, sender_comp_id AS sender, target_comp_id AS target, cl_ord_id,
            file, row AS request_row, sending_time_ns AS request_ns,
            arrayJoin(if(msg_type = 'D', ['ack', 'fill'], ['cancel'])) AS kind
        FROM fix.messages_all
        WHERE msg_type IN ('D', 'F') AND sending_time_ns != 0 AND cl_ord_id != ''
    )
    ALL INNER JOIN
    (
        SELECT begin_string, target_comp_id AS sender, sender_comp_id AS target, cl_ord_id,
            file AS answer_file, row AS answer_row, sending_time_ns AS answer_ns,
            arrayJoin(arrayFilter(k -> k != '', [
                if(msg_type = '8', 'ack', ''),
                if(msg_type = '8' AND (exec_type = 'F' OR (exec_type IN ('1', '2')
                    AND begin_string IN ('FIX.4.0', 'FIX.4.1', 'FIX.4.2'))), 'fill', ''),
                if((msg_type = '8' AND exec_type = '4') OR msg_type = '9', 'cancel', '')])) AS kind
        FROM fix.messages_all
        WHERE msg_type IN ('8', '9') AND cl_ord_id != ''
    ) USING (begin_string, sender, target, cl_ord_id, kind)
    WHERE (answer_file, answer_row) > (file, request_row)
    GROUP BY session, kind, file, request_row, request_ns
    HAVING argMin(answer_ns, answer_row) != 0
)
ARRAY JOIN [session, ''] AS scope
GROUP BY scope, kind
)
ORDER BY scope = '', scope, kind;

-- answer: order
-- The way back: the messages of one order, {order} its ClOrdID, with those of its cancels and
-- replaces (one step: the requests that name it in OrigClOrdID), in the log's order, as the log
-- wrote them: clickhouse-client --query "..." --format TSVRaw | tagwright -
SELECT raw FROM fix.messages_all
WHERE cl_ord_id = '{order}' OR orig_cl_ord_id = '{order}'
   OR cl_ord_id GLOBAL IN (SELECT cl_ord_id FROM fix.messages_all WHERE orig_cl_ord_id = '{order}')
ORDER BY file, row;

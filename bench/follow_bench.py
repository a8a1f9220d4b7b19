#!/usr/bin/env python3
# follow_bench: tagwright-decode --follow against real writers, counting what it prints.
#
#   split      every split point of a message, written in two parts with a pause of 0.5, 1.5 and
#              10 s between them (one decoder per split point, all at once): messages lost (never
#              printed whole) and doubled (printed more than once)
#   rename     1,000 messages/s for 30 s; at 10 s the file is renamed away while the writer goes
#              on writing to it for 50 ms before it opens the new file of the name
#   truncate   1,000 messages/s for 30 s; at 10 s the file is copied and truncated (copytruncate)
#              while the writer goes on appending
#
# For truncation, a message lost is one appended after the decoder's last read and cut before it
# could be read: the figure says how many, and how long before the cut the last of them was
# written.
#
# Usage: follow_bench [--decoder PATH] [--pauses 0.5,1.5,10] [--seconds 30] [--rotate-at 10]
# Python 3 standard library only.

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

DEFAULT_DECODER = "@TAGWRIGHT_DECODE@"
ID = re.compile(r"^  ClOrdID\(11\) >> (.*)$", re.M)
SYMBOL = re.compile(r"^  Symbol\(55\) >> (.*)$", re.M)


def order(ident, end="|\n"):
    return f"8=FIX.4.4|35=D|49=BUYER|56=SELLER|11={ident}|55=EURUSD|54=1|38=100|10=000{end}"


def start_decoder(decoder, path, out_path):
    out = open(out_path, "wb")
    err = open(out_path + ".err", "wb")
    return subprocess.Popen([decoder, "--follow", path], stdout=out, stderr=err)


def stop_decoder(process):
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=30)


def printed(out_path):
    with open(out_path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    messages = text.split("\n\n")
    return [(m.group(1) if (m := ID.search(message)) else None, bool(SYMBOL.search(message)))
            for message in messages if message.strip()]


def append(path, text):
    with open(path, "a") as f:
        f.write(text)


def split_points(decoder, work, pause):
    shape = order("B000")
    splits = range(1, len(shape))
    decoders = []
    for split in splits:
        path = os.path.join(work, f"split{split}.log")
        with open(path, "w") as f:
            f.write(order(f"A{split:03}"))
        decoders.append(start_decoder(decoder, path, path + ".out"))
    time.sleep(0.5)
    for split in splits:
        append(os.path.join(work, f"split{split}.log"), order(f"B{split:03}")[:split])
    time.sleep(pause)
    for split in splits:
        append(os.path.join(work, f"split{split}.log"), order(f"B{split:03}")[split:])
    time.sleep(0.5)
    for split in splits:
        append(os.path.join(work, f"split{split}.log"), order(f"C{split:03}"))
    time.sleep(0.5)
    for process in decoders:
        stop_decoder(process)
    lost = doubled = stray = 0
    for split in splits:
        seen = printed(os.path.join(work, f"split{split}.log.out"))
        for ident in (f"A{split:03}", f"B{split:03}", f"C{split:03}"):
            whole = sum(1 for got, complete in seen if got == ident and complete)
            lost += whole == 0
            doubled += max(0, len([got for got, _ in seen if got == ident]) - 1)
        stray += sum(1 for got, _ in seen if got not in (f"A{split:03}", f"B{split:03}", f"C{split:03}"))
    print(f"split points, pause {pause:>4g} s: {len(splits)} split points, {lost} lost, {doubled} doubled, "
          f"{stray} printed cut short")


def rotation(decoder, work, how, seconds, rotate_at):
    path = os.path.join(work, f"{how}.log")
    open(path, "w").close()
    process = start_decoder(decoder, path, path + ".out")
    time.sleep(0.3)
    written = []  # (ident, time written)
    rotated_at = [None]

    def writer():
        f = open(path, "a", buffering=1)
        start = time.monotonic()
        reopen_at = None
        n = 0
        while True:
            now = time.monotonic()
            if now - start >= seconds:
                break
            if rotated_at[0] is None and now - start >= rotate_at:
                if how == "rename":
                    os.rename(path, path + ".1")
                    reopen_at = now + 0.05
                else:
                    shutil.copyfile(path, path + ".1")
                    os.truncate(path, 0)
                rotated_at[0] = time.monotonic()
            if reopen_at is not None and now >= reopen_at:
                f.close()
                f = open(path, "a", buffering=1)
                reopen_at = None
            ident = f"M{n:06}"
            f.write(order(ident))
            written.append((ident, time.monotonic()))
            n += 1
            next_at = start + n / 1000.0
            delay = next_at - time.monotonic()
            if delay > 0:
                time.sleep(delay)
        f.close()

    thread = threading.Thread(target=writer)
    thread.start()
    thread.join()
    time.sleep(1.0)
    stop_decoder(process)
    seen = [got for got, _ in printed(path + ".out")]
    counts = {}
    for got in seen:
        counts[got] = counts.get(got, 0) + 1
    lost = [(ident, at) for ident, at in written if ident not in counts]
    doubled = sum(count - 1 for count in counts.values() if count > 1)
    in_order = seen == sorted(seen)
    line = (f"{how:>8} at 1,000 msg/s for {seconds:g} s: {len(written)} written, {len(lost)} lost, "
            f"{doubled} doubled, {'in order' if in_order else 'OUT OF ORDER'}")
    if lost:
        before_cut = [rotated_at[0] - at for _, at in lost]
        line += (f"; the lost written {min(before_cut) * 1000:.1f} to {max(before_cut) * 1000:.1f} ms "
                 f"before the {how}")
    print(line)


def main():
    parser = argparse.ArgumentParser(description="tagwright-decode --follow: lost and doubled messages")
    parser.add_argument("--decoder", default=DEFAULT_DECODER)
    parser.add_argument("--pauses", default="0.5,1.5,10")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--rotate-at", type=float, default=10)
    args = parser.parse_args()
    if not os.access(args.decoder, os.X_OK):
        sys.exit(f"follow_bench: no decoder at {args.decoder} (give --decoder PATH)")
    with tempfile.TemporaryDirectory(prefix="follow-bench-") as work:
        for pause in (float(p) for p in args.pauses.split(",") if p):
            split_points(args.decoder, work, pause)
        for how in ("rename", "truncate"):
            rotation(args.decoder, work, how, args.seconds, args.rotate_at)


if __name__ == "__main__":
    main()

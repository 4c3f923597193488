#!/usr/bin/env python3
"""Writes one large, deterministic multipart mail for the mail decoder's benchmark.

Text parts in ISO-2022-JP, Shift_JIS, EUC-JP and UTF-8, as Base64, Quoted-printable, 7bit and
8bit, some inside multipart/alternative with an HTML twin, a forwarded message/rfc822 now and
then, and small attachments with RFC 2231 file names. The Japanese text is made up from a small
vocabulary of our own, so every encoding can hold it.

usage: gen_mail.py --size 64MiB --out FILE
"""
import argparse
import base64
import random

NOUNS = ("会議 資料 予定 報告 連絡 確認 担当 作業 来週 今週 明日 午後 午前 会社 部署 お客様 製品 品質 試験 結果 "
         "問題 対応 修正 版 手順 画面 設定 文字 変換 日本語 電子 郵便 添付 書類 見積 請求 契約 発注 在庫 出荷 "
         "東京 大阪 名古屋 福岡 札幌 研修 説明 案内 会場 時間 場所 参加 申込 締切 担当者 部長 課長 皆様").split()
VERBS = ("します しました できます ください お願いします 送ります 届きました 確認しました 進めています "
         "決まりました 変わります 始めます 終わりました 見てください 直しました 分かりました 考えています").split()
PARTICLES = "は が を に で と の へ から まで も".split()
KATAKANA = "メール データ ファイル サーバ システム テスト リリース プロジェクト スケジュール ミーティング".split()
ASCII = "OK v2.1 PDF Excel 10:30 2024 ID ABC-123 http://example.com/ test".split()
PUNCT = ["、", "。", "！", "？", "・"]


def sentence(rng):
    words = []
    for _ in range(rng.randint(3, 7)):
        kind = rng.random()
        if kind < 0.45:
            words.append(rng.choice(NOUNS) + rng.choice(PARTICLES))
        elif kind < 0.65:
            words.append(rng.choice(KATAKANA) + rng.choice(PARTICLES))
        elif kind < 0.75:
            words.append(" " + rng.choice(ASCII) + " ")
        else:
            words.append(rng.choice(NOUNS) + rng.choice(PUNCT[:1]))
    return "".join(words) + rng.choice(VERBS) + rng.choice(PUNCT[1:4])


def paragraph_lines(rng, width=36):
    text = "".join(sentence(rng) for _ in range(rng.randint(2, 6)))
    quoted = rng.random() < 0.2
    lines = []
    while text:
        cut = min(len(text), width)
        lines.append(("> " if quoted else "") + text[:cut].strip())
        text = text[cut:]
    return lines


def body_text(rng, target_chars):
    lines, size = [], 0
    while size < target_chars:
        para = paragraph_lines(rng)
        lines.extend(para)
        lines.append("")
        size += sum(len(l) + 1 for l in para) + 1
    return "\r\n".join(lines) + "\r\n"


def qp(data):
    out, line = [], b""
    for raw in data.split(b"\r\n"):
        line = b""
        for i, b in enumerate(raw):
            last = i == len(raw) - 1
            if (33 <= b <= 126 and b != 61) or (b in (9, 32) and not last):
                piece = bytes([b])
            else:
                piece = b"=%02X" % b
            if len(line) + len(piece) > 75:
                out.append(line + b"=")
                line = b""
            line += piece
        out.append(line)
    return b"\r\n".join(out)


def b64(data):
    return base64.encodebytes(data).replace(b"\n", b"\r\n").rstrip(b"\r\n")


def encoded_word(text, codec, label):
    data = text.encode(codec)
    return "=?%s?B?%s?=" % (label, base64.b64encode(data).decode())


CHARSETS = [("iso2022_jp", "ISO-2022-JP"), ("cp932", "Shift_JIS"), ("euc_jp", "EUC-JP"), ("utf-8", "UTF-8")]


def text_part(rng, chars, html=False):
    codec, label = rng.choice(CHARSETS)
    text = body_text(rng, chars)
    if html:
        paras = text.split("\r\n\r\n")
        text = "<html><head><style>p{margin:0}</style></head><body>\r\n" + "\r\n".join(
            "<p>" + p.replace("&", "&amp;").replace("\r\n", "<br>\r\n") + "</p>" for p in paras) + "</body></html>\r\n"
    data = text.encode(codec)
    if codec == "iso2022_jp":
        cte = rng.choice(["7bit", "base64", "quoted-printable"])
    else:
        cte = rng.choice(["base64", "quoted-printable", "8bit"])
    body = b64(data) if cte == "base64" else qp(data) if cte == "quoted-printable" else data.rstrip(b"\r\n")
    head = "Content-Type: text/%s; charset=%s\r\nContent-Transfer-Encoding: %s\r\n\r\n" % (
        "html" if html else "plain", label, cte)
    return head.encode("ascii") + body


def attachment(rng, index):
    name = "資料%03d.bin" % index
    from urllib.parse import quote
    ext = quote(name.encode("utf-8"))
    data = bytes(rng.getrandbits(8) for _ in range(rng.randint(2048, 16384)))
    head = ("Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
            "Content-Disposition: attachment; filename*=UTF-8''%s\r\n\r\n" % ext)
    return head.encode("ascii") + b64(data)


def multipart(parts, boundary, subtype="mixed"):
    out = [b"--" + boundary + b"\r\n" + p + b"\r\n" for p in parts]
    return b"Content-Type: multipart/%s; boundary=\"%s\"\r\n\r\n" % (subtype.encode(), boundary) + b"".join(out) + \
        b"--" + boundary + b"--\r\n"


def headers(rng, subject):
    split = len(subject) // 2
    return ("From: %s <sender@example.com>\r\nTo: %s <to@example.com>\r\n"
            "Subject: %s\r\n %s\r\nDate: Mon, 1 Apr 2024 10:00:00 +0900\r\nMIME-Version: 1.0\r\n" % (
                encoded_word("山田太郎", "iso2022_jp", "ISO-2022-JP"),
                encoded_word("佐藤花子", "utf-8", "UTF-8"),
                encoded_word(subject[:split], "iso2022_jp", "ISO-2022-JP"),
                encoded_word(subject[split:], "iso2022_jp", "ISO-2022-JP"))).encode("ascii")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size", default="64MiB")
    ap.add_argument("--out", required=True)
    ap.add_argument("--seed", type=int, default=20240401)
    args = ap.parse_args()
    units = {"KiB": 1 << 10, "MiB": 1 << 20, "GiB": 1 << 30}
    size = args.size
    target = next((int(size[:-3]) * m for u, m in units.items() if size.endswith(u)), None) or int(size)
    rng = random.Random(args.seed)
    parts, total, index = [], 0, 0
    while total < target - 4096:
        index += 1
        kind = rng.random()
        if kind < 0.12:
            part = multipart([text_part(rng, 2000), text_part(rng, 2000, html=True)],
                             b"alt-%06d" % index, "alternative")
        elif kind < 0.16:
            inner = headers(rng, "転送：" + sentence(rng)[:16]) + text_part(rng, 4000)
            part = b"Content-Type: message/rfc822\r\n\r\n" + inner
        elif kind < 0.22:
            part = attachment(rng, index)
        else:
            part = text_part(rng, rng.randint(20000, 120000))
        parts.append(part)
        total += len(part) + 40
    mail = headers(rng, "【報告】" + sentence(rng)[:20]) + multipart(parts, b"=_outer_boundary_0001")
    with open(args.out, "wb") as f:
        f.write(mail)


if __name__ == "__main__":
    main()

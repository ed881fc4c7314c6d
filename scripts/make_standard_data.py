#!/usr/bin/env python3
"""Writes the standard data of a new data set (standard_data/): the template files that a new
junior-high data set copies (the S0 files), the events template and the dialogs' texts
(Rarirido.dat). Every file is Shift-JIS (CP932) with CR LF line ends. Run from the source root;
the files are kept in the repository, so this runs only when the standard data change.

    scripts/make_standard_data.py [FOLDER]    writes into FOLDER (standard_data by default)

A test (StandardData.ScriptWritesTheShippedFiles) runs it into a folder of the build and compares
what it wrote with standard_data/, byte for byte."""
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else "standard_data"
HEADER = "* KELMOR/2-DATA-FILE-TYPE=G"


def pad(text, width):
    """Text in a field of width bytes (Shift-JIS), blank-padded."""
    raw = text.encode("cp932")
    assert len(raw) <= width, text
    return text + " " * (width - len(raw))


def write(name, lines):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


# Subjects of the standard timetable: name, abbreviation, units per week in grades 1, 2, 3.
SUBJECTS = [
    ("国語", "国", (4, 4, 3)),
    ("社会", "社", (3, 3, 4)),
    ("数学", "数", (4, 3, 4)),
    ("理科", "理", (3, 4, 4)),
    ("音楽", "音", (1, 1, 1)),
    ("美術", "美", (1, 1, 1)),
    ("保健体育", "保体", (3, 3, 3)),
    ("技術・家庭", "技家", (2, 2, 1)),
    ("英語", "英", (4, 4, 4)),
    ("道徳", "道", (1, 1, 1)),
    ("学級活動", "学活", (1, 1, 1)),
    ("総合的な学習の時間", "総合", (2, 2, 2)),
]
WEEKS = 35
AREAS = ["国語", "社会", "数学", "理科", "音楽", "美術", "保健体育", "技術・家庭", "外国語", "道徳", "特別活動"]
MEETINGS = ["職員会議", "学年会", "教科会"]
ROOMS = ["音楽室", "美術室", "理科室", "技術室", "家庭科室", "体育館", "視聴覚室"]
GRADES = ["１年", "２年", "３年"]
# The fixed names of the days (ZC), the periods (ZJ) and the names of special slots (ZN).
FIXED_NAMES = [("ZC00100000", "月", ""), ("ZC00200000", "火", ""), ("ZC00300000", "水", ""),
               ("ZC00400000", "木", ""), ("ZC00500000", "金", ""), ("ZC00600000", "土", ""),
               ("ZC00700000", "日", ""),
               ("ZJ00100000", "１", ""), ("ZJ00200000", "２", ""), ("ZJ00300000", "３", ""),
               ("ZJ00400000", "４", ""), ("ZJ00500000", "５", ""), ("ZJ00600000", "６", ""),
               ("ZN0DT00000", "道徳", "道"), ("ZN0GT00000", "集会", "集"), ("ZN0HR00000", "Ｈ．Ｒ．", "HR"),
               ("ZN0SG00000", "総合", "総")]


def code(kind, number):
    return "%s%09d" % (kind, number)


def dict_line(entry_code, name, abbreviation):
    return "%s,%s,%s" % (entry_code, pad(name, 10), pad(abbreviation, 5))


def main():
    os.makedirs(OUT, exist_ok=True)
    subject_lines, annual_lines = [HEADER], [HEADER]
    for number, (name, abbreviation, units) in enumerate(SUBJECTS, 1):
        for grade, weekly in enumerate(units, 1):
            subject_code = "L%06d%03d" % (number, grade)
            subject_lines.append("%s,%s,%3d,%3d,%s" % (subject_code, pad(name, 20), 1, weekly, pad(abbreviation, 5)))
            annual_lines.append("%s,%4d,%4d,%4d" % (subject_code, weekly * WEEKS, weekly * WEEKS, weekly * WEEKS))
    subject_lines.append("%s,%s,%3d,%3d,%s" % ("L999999999", pad("         ＊", 20), 0, 0, pad("", 5)))
    write("KLMLCOS0.DAT", subject_lines)
    write("Klmylns0.DAT", annual_lines)
    write("KLMGRAS0.DAT", [HEADER] + [code("G", g) for g in range(1, 4)])
    write("KLMSBJS0.DAT", [HEADER] + [code("S", s) for s in range(1, len(AREAS) + 1)])
    write("KLMMEES0.DAT", [HEADER] + [code("M", m) for m in range(1, len(MEETINGS) + 1)])
    write("KLMROMS0.DAT", [HEADER] + ["%s,  1,  1" % code("R", r) for r in range(1, len(ROOMS) + 1)])
    # The slot attributes start empty: every day and period open for everyone.
    write("KLMATRS0.DAT", [HEADER])
    none = "   ＊"
    entries = [dict_line("A999999999", none, "")]
    # The class entries of the new data set take the place of the C lines.
    entries.append(dict_line("C999999999", none, ""))
    entries += [dict_line(code("G", g), n, "%d年" % g) for g, n in enumerate(GRADES, 1)]
    entries.append(dict_line("G999999999", none, ""))
    entries += [dict_line(code("M", m), n, "") for m, n in enumerate(MEETINGS, 1)]
    entries.append(dict_line("M999999999", none, ""))
    entries += [dict_line(code("R", r), n, "") for r, n in enumerate(ROOMS, 1)]
    entries.append(dict_line("R999999999", none, ""))
    entries += [dict_line(code("S", s), n, "") for s, n in enumerate(AREAS, 1)]
    entries.append(dict_line("S999999999", none, ""))
    entries.append(dict_line("T999999999", none, ""))
    entries += [dict_line(c, n, a) for c, n, a in FIXED_NAMES]
    write("KLMCODS0.DAT", [HEADER] + entries)
    events = [("始業式", " 4 6", " 4 6", "12", "0"), ("入学式", " 4 7", " 4 7", "123456", "0"),
              ("夏季休業", " 721", " 831", "123456", "1"), ("冬季休業", "1226", " 1 7", "123456", "1"),
              ("卒業式", " 312", " 312", "123456", "0"), ("修了式", " 324", " 324", "123", "0")]
    write("KLMEVTS0.DAT", [HEADER] + ["%s,%s,%s,%s%s%s" % (pad(n, 20), s, e, pad(p, 9), f, pad("A", 10))
                                      for n, s, e, p, f in events])
    write("Rarirido.dat", [
        "[MSG1S]",
        "新しい時間割データを作ります。",
        "タイトルとフォルダ名を入れ、時間割の形を選んでください。",
        "中学校標準データを使用すると、教科、科目、教室、会議、",
        "学年とクラスの標準の設定から始めることができます。",
        "[MSG1E]",
        "[MSG2S]",
        "新しい時間割データを作ります。",
        "タイトルとフォルダ名を入れ、時間割の形を選んでください。",
        "基礎データは、学校情報の設定のあとに入力します。",
        "[MSG2E]",
        "[MSG3S]",
        "学年ごとのクラス数と、クラス名の付け方を選んでください。",
        "クラス名の形は「１－１」（数字）または「１－Ａ」（英字）です。",
        "全クラス数は100クラスまでです。",
        "[MSG3E]",
    ])


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the MT940 statements the statement-import tests read, as mBank's electronic
banking exports them: CRLF lines, DOS Latin-2 (code page 852) letters, subfields of ":86:"
after "~".

  mbank_pln.sta    one złoty statement of the office's account: 23 credits (fees) totalling
                   340 109,70 zł, 3 debits and a reversal of a credit
  mbank_multi.sta  a multi-currency export: the same złoty statement followed by the
                   statement of the office's euro account

Run it in this folder to write the files again."""

ACCOUNT_PLN = "PL61114020040000320212345678"
ACCOUNT_EUR = "PL34114020040000350212345679"

# (day, amount in grosze, name, street, town, title)
CREDITS = [
    (4, 1700, "JAN KOWALSKI", "UL. LIPOWA 12", "19-300 EŁK", "OPŁATA SKARBOWA PEŁNOMOCNICTWO"),
    (4, 8200, "ANNA NOWAK", "UL. WĄSKA 3/7", "19-300 EŁK", "OPŁATA SKARBOWA ZAŚWIADCZENIE"),
    (4, 153900, "PRZEDSIĘBIORSTWO BUDOWLANE GRĄD SP. Z O.O.", "UL. PRZEMYSŁOWA 8", "19-300 EŁK",
     "OPŁATA SKARBOWA POZWOLENIE NA BUDOWĘ 12/2024"),
    (4, 1000, "PIOTR WIŚNIEWSKI", "OS. KOPERNIKA 5/12", "19-400 OLECKO", "OPŁATA SKARBOWA ODPIS"),
    (5, 4800000, "HURTOWNIA ŻUBR S.A.", "UL. KOLEJOWA 44", "00-950 WARSZAWA",
     "OPŁATA SKARBOWA ZEZWOLENIE NA SPRZEDAŻ NAPOJÓW"),
    (5, 1700, "MAŁGORZATA ZIÓŁKOWSKA", "UL. ŁĄKOWA 1", "19-300 EŁK", "PEŁNOMOCNICTWO SPRAWA GP.6730.14"),
    (5, 5000, "TOMASZ DĄBROWSKI", "UL. SŁONECZNA 9", "19-335 PROSTKI", "OPŁATA ZA DECYZJĘ"),
    (5, 24700, "KATARZYNA LEŚNIAK", "UL. OGRODOWA 15", "19-300 EŁK", "ZAŚWIADCZENIE O ZAMELDOWANIU"),
    (6, 5962500, "DEWELOPER MAZURY SP. Z O.O.", "AL. JANA PAWŁA II 20", "10-001 OLSZTYN",
     "OPŁATA SKARBOWA POZWOLENIA NA BUDOWĘ 41-44/2024"),
    (6, 1000, "STANISŁAW GÓRSKI", "UL. POLNA 2", "19-300 EŁK", "ODPIS AKTU"),
    (6, 1700, "EWA KRÓL", "UL. KRÓTKA 4", "19-300 EŁK", "PEŁNOMOCNICTWO"),
    (6, 14300, "ZAKŁAD USŁUG KOMUNALNYCH SP. Z O.O.", "UL. SUWALSKA 61", "19-300 EŁK",
     "OPŁATA SKARBOWA WARUNKI ZABUDOWY"),
    (7, 10000, "GRZEGORZ ŁUKASZEWICZ", "UL. NADJEZIORNA 3", "19-300 EŁK", "ZEZWOLENIE"),
    (7, 4400000, "STACJA PALIW ORLĄTKO", "UL. GRAJEWSKA 100", "19-300 EŁK",
     "OPŁATA SKARBOWA KONCESJA 2024"),
    (7, 5600, "BARBARA WÓJCIK", "UL. MICKIEWICZA 17", "19-300 EŁK", "OPŁATA SKARBOWA"),
    (7, 1700, "JÓZEF ŚLIWIŃSKI", "UL. KILIŃSKIEGO 6", "19-300 EŁK", "PEŁNOMOCNICTWO"),
    (8, 9811000, "SPÓŁDZIELNIA MIESZKANIOWA PRZYSZŁOŚĆ", "UL. ARMII KRAJOWEJ 31", "19-300 EŁK",
     "POZWOLENIA NA UŻYTKOWANIE BUDYNKÓW 1-12"),
    (8, 3000, "ANDRZEJ ZAJĄC", "UL. GDAŃSKA 2", "19-300 EŁK", "ZAŚWIADCZENIE"),
    (8, 1700, "ZOFIA PAWŁOWSKA", "UL. TUWIMA 8", "19-300 EŁK", "PEŁNOMOCNICTWO"),
    (8, 2060000, "AUTO-SERWIS KAŁUŻA S.C.", "UL. ŚWIĘTOJAŃSKA 5", "19-300 EŁK",
     "OPŁATA SKARBOWA ZEZWOLENIE"),
    (8, 8200, "MAREK CHMIELEWSKI", "UL. WOJSKA POLSKIEGO 40", "19-300 EŁK", "ZAŚWIADCZENIE"),
    (8, 10700, "IRENA KOŁODZIEJ", "UL. KONOPNICKIEJ 11", "19-300 EŁK", "OPŁATA SKARBOWA"),
    (8, 6723370, "ELEKTROCIEPŁOWNIA EŁK S.A.", "UL. TOCHTERMANA 1", "19-300 EŁK",
     "OPŁATA SKARBOWA POZWOLENIE ZINTEGROWANE"),
]
assert len(CREDITS) == 23
assert sum(c[1] for c in CREDITS) == 34010970

# (day, amount in grosze, mark, name, title)
OTHERS = [
    (5, 120000, "D", "GMINA EŁK", "PRZELEW ŚRODKÓW NA RACHUNEK BUDŻETU"),
    (6, 1700, "RC", "EWA KRÓL", "STORNO UZNANIA BŁĘDNY RACHUNEK"),
    (7, 4500, "D", "MBANK S.A.", "OPŁATA ZA PROWADZENIE RACHUNKU"),
    (8, 2000000, "D", "GMINA EŁK", "PRZELEW ŚRODKÓW NA RACHUNEK BUDŻETU"),
]


def money(grosze):
    return f"{grosze // 100},{grosze % 100:02d}"


def entry(day, grosze, mark, ref, currency):
    funds = currency[2] if mark in ("C", "D") else ""
    code = "NTRF" if mark != "RC" else "NREV"
    return f":61:2403{day:02d}03{day:02d}{mark}{funds}{money(grosze)}{code}NONREF//{ref}"


def info(kind, text, name, street, town, title, account):
    # The title goes in parts of at most 35 characters (~20, ~21, ...), split between words.
    parts = [""]
    for word in title.split():
        if parts[-1] and len(parts[-1]) + 1 + len(word) > 35:
            parts.append("")
        parts[-1] += (" " if parts[-1] else "") + word
    fields = [f"~00{text}"] + [f"~{20 + i}{p}" for i, p in enumerate(parts)]
    fields += [f"~3011402004", f"~38{account}", f"~32{name[:35]}", f"~33{name[35:]}", f"~62{street}",
               f"~63{town}"]
    return f":86:{kind}" + "".join(fields)


def statement(number, account, currency, opening, lines, closing_day):
    out = [":20:MBK" + f"{number:010d}", f":25:/{account}", f":28C:{number:05d}",
           f":60F:C240303{currency}{money(opening)}"]
    balance = opening
    for i, (day, grosze, mark, name, street, town, title) in enumerate(lines):
        out.append(entry(day, grosze, mark, f"2406{number:04d}{i:06d}", currency))
        if mark == "C":
            text, kind = "PRZELEW ZEWNĘTRZNY PRZYCHODZĄCY", "051"
            balance += grosze
        elif mark == "RC":
            text, kind = "STORNO UZNANIA", "075"
            balance -= grosze
        else:
            text, kind = "PRZELEW ZEWNĘTRZNY WYCHODZĄCY", "052"
            balance -= grosze
        out.append(info(kind, text, name, street, town, title, "PL83101010230000261395100000"))
    out.append(f":62F:C2403{closing_day:02d}{currency}{money(balance)}")
    out.append(f":64:C2403{closing_day:02d}{currency}{money(balance)}")
    out.append("-")
    return out


def pln_lines():
    lines = [(d, g, "C", n, s, t, title) for d, g, n, s, t, title in CREDITS]
    lines += [(d, g, m, n, "", "", title) for d, g, m, n, title in OTHERS]
    lines.sort(key=lambda l: l[0])  # by day, credits of a day before its debits
    return lines


def write(name, lines):
    with open(name, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp852"))


pln = statement(14, ACCOUNT_PLN, "PLN", 1250000, pln_lines(), 8)
write("mbank_pln.sta", pln)
eur = statement(15, ACCOUNT_EUR, "EUR", 82050, [
    (5, 25000, "C", "HANDEL-EXPORT GMBH", "HAUPTSTRASSE 1", "10115 BERLIN", "GEBUEHR GENEHMIGUNG 7/2024"),
    (7, 1200, "D", "MBANK S.A.", "", "", "PROWIZJA ZA PRZELEW ZAGRANICZNY"),
], 8)
write("mbank_multi.sta", pln + eur)

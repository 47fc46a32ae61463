#!/usr/bin/env python3
"""pages.py SITE: writes the collection's pages into SITE: index.html (a tile per game, the
launcher's look) and <game>.html for each game built there. The games' names and lines come
from the launcher's catalogue and the keys from README's table, so the page says what the
programs say."""
import html
import os
import re
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.join(ROOT, "scripts", "web", "pages")


def catalogue():
    src = open(os.path.join(ROOT, "launcher", "Catalogue.cpp"), encoding="utf-8").read()
    body = src[src.index("kGames[]"):]
    body = body[:body.index("};")]
    games = re.findall(r'\{"(\w+)",\s*"([^"]+)",\s*"([^"]+)"', body)
    if len(games) != 5:
        sys.exit("pages: the launcher's catalogue was not understood")
    return games


def keys():
    out = {}
    for line in open(os.path.join(ROOT, "README.md"), encoding="utf-8"):
        m = re.match(r"\| `(\w+)` \| [^|]+ \| ([^|]+) \|", line)
        if m:
            out[m.group(1)] = m.group(2).strip()
    return out


def main():
    site = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else ""
    os.makedirs(site, exist_ok=True)
    for f in ("boot.js", "quintet.css"):
        shutil.copy(os.path.join(HERE, f), os.path.join(site, f))
    template = open(os.path.join(HERE, "game.html"), encoding="utf-8").read()
    key_help = keys()
    tiles = []
    for gid, name, line in catalogue():
        if not os.path.isfile(os.path.join(site, gid + ".js")):
            continue
        page = (template.replace("@GAME@", gid).replace("@TITLE@", html.escape(name))
                .replace("@WIDTH@", "640").replace("@HEIGHT@", "480")
                .replace("@KEYS@", html.escape(key_help.get(gid, ""))))
        open(os.path.join(site, gid + ".html"), "w", encoding="utf-8").write(page)
        shot = os.path.join(shots, gid + ".png")
        img = ""
        if shots and os.path.isfile(shot):
            shutil.copy(shot, os.path.join(site, gid + ".png"))
            img = f'<img src="{gid}.png" alt="">'
        tiles.append(f'<a class="tile" href="{gid}.html">{img}<h2>{html.escape(name)}</h2>'
                     f'<p>{html.escape(line)}</p></a>')
    logo = os.path.join(ROOT, "build", "packaging", "hicolor", "256x256", "apps",
                        "quintet-launcher.png")
    logo_tag = ""
    if os.path.isfile(logo):
        shutil.copy(logo, os.path.join(site, "logo.png"))
        logo_tag = '<img class="logo" src="logo.png" alt="">'
    index = f"""<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Arcade Quintet</title>
<link rel="stylesheet" href="quintet.css">
</head>
<body>
<header>{logo_tag}<div><h1>ARCADE QUINTET</h1>
<div class="sub">Five arcade games in one collection, in your browser</div></div></header>
<main class="tiles">
{chr(10).join(tiles)}
</main>
</body>
</html>
"""
    open(os.path.join(site, "index.html"), "w", encoding="utf-8").write(index)
    print(f"pages: {len(tiles)} games in {site}")


if __name__ == "__main__":
    main()

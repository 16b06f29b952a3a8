#!/usr/bin/env bash
# --export html: the site of two archived discs, opened from the file system in a real
# browser (Chromium headless through Selenium): the first page lists both discs, a click
# leads to a disc's page, a click on a folder shows its files with sizes, dates and
# descriptions, and the search finds a file by a word of its description.
set -u
. "$(dirname "$0")/lib.sh"

program=${1:-}
[ -n "$program" ] && [ -x "$program" ] || e2e_fail "no built program given (got '$program')"
work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-html-XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/alpha/GAMES/LEVELS" "$work/beta/TOOLS"
printf 'DOOM.ZIP    Ein Spiel <b>mit</b> Monstern\r\n' >"$work/alpha/GAMES/FILES.BBS"
head -c 5000 /dev/zero >"$work/alpha/GAMES/DOOM.ZIP"
touch -d '2001-02-03 04:05:06' "$work/alpha/GAMES/DOOM.ZIP"
head -c 700 /dev/zero >"$work/alpha/GAMES/LEVELS/E1M1.WAD"
printf 'PKZIP.EXE   Packer\r\n' >"$work/beta/TOOLS/FILES.BBS"
head -c 42 /dev/zero >"$work/beta/TOOLS/PKZIP.EXE"
touch "$work/beta/TOOLS/Grüße.TXT"  # found as the program finds it: ü upper-cased, ß kept
"$program" --shelf "$work/shelf" --archive "$work/alpha" "$work/beta" >/dev/null 2>&1 || e2e_fail "archiving failed"
"$program" --shelf "$work/shelf" --export html "$work/site" || e2e_fail "export failed"
[ -f "$work/site/index.html" ] || e2e_fail "no index.html"

export CDARCHIV_SITE="$work/site"
/usr/bin/python3 - <<'PY' || e2e_fail "the site did not behave in the browser"
import os, sys, tempfile
from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

site = os.environ["CDARCHIV_SITE"]
options = webdriver.ChromeOptions()
for argument in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + tempfile.mkdtemp(prefix="cdarchiv-chromium-")):
    options.add_argument(argument)
if os.geteuid() == 0:
    options.add_argument("--no-sandbox")
for binary in ("/usr/bin/chromium", "/usr/bin/chromium-browser"):
    if os.path.exists(binary):
        options.binary_location = binary
from selenium.webdriver.chrome.service import Service
driver = webdriver.Chrome(options=options, service=Service(executable_path="/usr/bin/chromedriver"))
wait = WebDriverWait(driver, 10)

def check(condition, what):
    if not condition:
        print("html export: " + what, file=sys.stderr)
        print(driver.page_source[:4000], file=sys.stderr)
        driver.quit()
        sys.exit(1)

try:
    driver.get("file://" + site + "/index.html")
    rows = driver.find_elements(By.CSS_SELECTOR, "#discs tr")
    texts = [r.text for r in rows]
    check(any("ALPHA" in t and "3" in t for t in texts) and any("BETA" in t for t in texts), "first page: " + repr(texts))

    driver.find_element(By.LINK_TEXT, "ALPHA").click()
    wait.until(lambda d: d.find_elements(By.LINK_TEXT, "GAMES\\"))
    driver.find_element(By.LINK_TEXT, "GAMES\\").click()
    wait.until(lambda d: "DOOM.ZIP" in d.find_element(By.ID, "folder").text)
    folder = driver.find_element(By.ID, "folder").text
    check("LEVELS\\ 700" in folder, "folder totals: " + folder)
    check("DOOM.ZIP 5.000 2001-02-03 04:05" in folder and "Ein Spiel <b>mit</b> Monstern" in folder, "folder: " + folder)

    driver.get("file://" + site + "/index.html")
    driver.find_element(By.ID, "term").send_keys("monst")
    driver.find_element(By.CSS_SELECTOR, "#search button").click()
    wait.until(lambda d: "Treffer" in d.find_element(By.ID, "status").text or "Nichts" in d.find_element(By.ID, "status").text)
    results = driver.find_element(By.ID, "results").text
    check("E:\\GAMES\\DOOM.ZIP" in results and "01/ALPHA" in results, "search: " + results)

    driver.find_element(By.ID, "term").clear()
    driver.find_element(By.ID, "term").send_keys("pkzip")
    driver.find_element(By.CSS_SELECTOR, "#search button").click()
    wait.until(lambda d: "PKZIP.EXE" in d.find_element(By.ID, "results").text)

    driver.find_element(By.ID, "term").clear()
    driver.find_element(By.ID, "term").send_keys("grüße")
    driver.find_element(By.CSS_SELECTOR, "#search button").click()
    wait.until(lambda d: "Treffer" in d.find_element(By.ID, "status").text or "Nichts" in d.find_element(By.ID, "status").text)
    results = driver.find_element(By.ID, "results").text
    check("E:\\TOOLS\\Grüße.TXT" in results, "search for grüße: " + results)
finally:
    driver.quit()
PY
echo "html export: ok"

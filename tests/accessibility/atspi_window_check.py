# Asks the running window, through the AT-SPI bus, what a screen reader asks: the name of every control,
# the word and sentence at the end of a text (which once froze the window), a line of the body editor.
import sys
import time

import pyatspi

ACTED_ON = {"text", "combo box", "push button", "list", "tree", "table", "page tab"}


def application():
    for attempt in range(40):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Quovix":
                return app
        time.sleep(0.25)
    sys.exit("the window never appeared on the bus")


def walk(node, visit):
    visit(node)
    if node.getRoleName() in ("list", "tree", "table", "combo box"):
        return
    for child in node:
        if child is not None:
            walk(child, visit)


def find(node, role, name):
    found = []
    walk(node, lambda n: found.append(n) if n.getRoleName() == role and n.name == name else None)
    return found[0]


failures = []


def expect(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: {actual!r}, expected {expected!r}")


app = application()
walk(app, lambda n: n.getRoleName() in ACTED_ON and not n.name and failures.append(
    f"a {n.getRoleName()} without a name"))

url = find(app, "text", "URL")
url.queryEditableText().insertText(0, "Hello world. Second", 19)
text = url.queryText()
expect("URL word at the end", text.getTextAtOffset(19, pyatspi.TEXT_BOUNDARY_WORD_START), ("Second", 13, 19))
expect("URL sentence at the end", text.getTextAtOffset(19, pyatspi.TEXT_BOUNDARY_SENTENCE_START),
       ("Second", 13, 19))

body = find(app, "text", "Content")
body.queryEditableText().insertText(0, "Hello world\nsecond line", 23)
text = body.queryText()
text.setCaretOffset(11)
expect("body word at the caret", text.getTextAtOffset(11, pyatspi.TEXT_BOUNDARY_WORD_START), ("world", 6, 11))
expect("body characters", text.characterCount, 23)
expect("body second line", text.getTextAtOffset(15, pyatspi.TEXT_BOUNDARY_LINE_START)[0], "second line")

picture = find(app, "push button", "Load Request Body from File.")
action = picture.queryAction()
expect("picture actions", [action.getName(i) for i in range(action.nActions)], ["Press"])

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)

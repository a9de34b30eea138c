"""Writes the offline worker (sw.js) from its template: the list of the page's files and a version
made from their contents, so that a new build replaces the cached copy and an unchanged one keeps it."""
import hashlib
import os
import sys

template, site, files = sys.argv[1], sys.argv[2], sys.argv[3:]
digest = hashlib.sha256()
for name in files:
    digest.update(name.encode() + b"\0" + open(os.path.join(site, name), "rb").read())
text = open(template).read()
text = text.replace("'@VERSION@'", repr(digest.hexdigest()[:16]))
text = text.replace("['@FILES@']", "[" + ", ".join(repr("./" + ("" if n == "index.html" else n)) for n in files) + "]")
sys.stdout.write(text)

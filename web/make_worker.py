"""Writes the offline worker (sw.js) from its template: the page's files with the digest of each,
and a version made from their contents, so that a new build replaces the cached copy and an
unchanged one keeps it."""
import hashlib
import os
import sys

template, site, files = sys.argv[1], sys.argv[2], sys.argv[3:]
version = hashlib.sha256()
sums = []
for name in files:
    data = open(os.path.join(site, name), "rb").read()
    version.update(name.encode() + b"\0" + data)
    sums.append((("./" + ("" if name == "index.html" else name)), hashlib.sha256(data).hexdigest()[:16]))
text = open(template).read()
text = text.replace("'@VERSION@'", repr(version.hexdigest()[:16]))
text = text.replace("{ '@FILES@': '' }", "{\n" + "".join(f"  {url!r}: {sum!r},\n" for url, sum in sums) + "}")
sys.stdout.write(text)

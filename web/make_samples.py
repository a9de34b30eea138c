"""Writes samples.js: the sample word files built into the page, by name, each as a string of its
bytes (one character per byte), for the page's word-file store."""
import json
import os
import sys

samples = {os.path.basename(path).upper(): open(path, "rb").read().decode("latin-1") for path in sys.argv[1:]}
print("// Made from words/ by web/make_samples.py. Do not edit.")
print("playden.samples = " + json.dumps(samples, sort_keys=True) + ";")

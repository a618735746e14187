#!/usr/bin/env python3
"""Writes every SVG picture of the game under the assets folder given as argument."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_dinos  # noqa: E402
import art_themes  # noqa: E402
import art_calc  # noqa: E402
import art_ui  # noqa: E402


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    for module in (art_dinos, art_themes, art_calc, art_ui):
        module.make(root)


if __name__ == "__main__":
    main()

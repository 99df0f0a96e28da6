# Template tests.

# Grid tests.

# Data grid, grid export and grid print.

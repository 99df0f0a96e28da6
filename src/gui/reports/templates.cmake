# Print templates: engine, preview and printing.

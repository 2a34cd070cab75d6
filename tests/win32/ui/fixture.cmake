# The dialogs' code-page cases once more under each other code page, beside the rest.
zorlit_codepage_runs(${FAMILY_TEST} FILTER "CodePage*")

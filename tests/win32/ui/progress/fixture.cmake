# The copies of files named in other scripts, once more under each other code page, beside the rest.
zorlit_codepage_runs(${FAMILY_TEST} FILTER "CodePage*")

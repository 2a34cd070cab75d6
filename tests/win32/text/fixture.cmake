# The string and text-file tests once more under each other code page, beside the rest.
zorlit_codepage_runs(${FAMILY_TEST})

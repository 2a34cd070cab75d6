"""The values that are pointer-sized in Zorlit64.DLL: LongPtr in the VBA 7
declarations, intptr_t in C++. They are the arguments, results and record fields
that hold a window, a device context, a Windows handle (thread, memory block,
registry key), a memory address or a procedure address. Everything else keeps the
type of the 32-bit declaration, the library's own handle numbers (files, ports,
sockets, FTP connections) among them.

The VBA 7 variants of the module, the 64-bit records' layout check, the C++
signature table and the table in docs/64-bit.md all follow this one list.
"""

# Export -> {argument name or "result": what the value holds}
EXPORTS = {
    "ZLPEEK": {"address": "memory address"},
    "ZLPEEKI": {"address": "memory address"},
    "ZLPEEKL": {"address": "memory address"},
    "ZLPOKE": {"address": "memory address"},
    "ZLPOKEI": {"address": "memory address"},
    "ZLPOKEL": {"address": "memory address"},
    "ZLPEEKS": {"address": "variable holding a memory address (ByRef)"},
    "ZLPEEKSTR": {"address": "variable holding a memory address (ByRef)"},
    "ZLPOKES": {"address": "variable holding a memory address (ByRef)"},
    "ZLSTARTCALLBACK": {"window": "window", "result": "the window procedure it replaced"},
    "ZLENDCALLBACK": {"window": "window", "result": "the window procedure it removed"},
    "ZLCALLTHREAD": {"procedure": "procedure address (AddressOf)", "result": "thread handle"},
    "ZLCONTROLTHREAD": {"thread": "thread handle"},
    "ZLSETPROGRESSBAR": {"hParent": "owner window", "result": "bar window"},
    "ZLPROGRESSBAR": {"hBar": "bar window"},
    "ZLMOVEPROGRESSBAR": {"hBar": "bar window"},
    "ZLDELPROGRESSBAR": {"hBar": "bar window"},
    "ZLFILECOPYASYNC": {"result": "handle of the copy thread"},
    "ZLFTPFILEUPLOAD": {"window": "window that shows the progress text"},
    "ZLFTPFILEDOWNLOAD": {"window": "window that shows the progress text"},
    "ZLMSGBOX": {"result": "handle of the message box's thread"},
    "ZLGETVBADIALOG": {"result": "active window"},
    "ZLMOVEWINDOW": {"window": "window"},
    "ZLMAKEMDICLIENT": {"child": "window", "parent": "window"},
    "ZLMAKECHILD": {"child": "window", "parent": "window"},
    "ZLGRADIENT": {"target": "window (mode 0) or device context (mode 1)"},
    "ZLGETPRINTERDLG": {"dc": "device context of the chosen printer (ByRef)"},
    "ZLGETREGVALUESTR": {"root": "registry key (HKEY_LOCAL_MACHINE and the like)"},
    "ZLCREATELISTVIEW": {"result": "grid window"},
    "ZLCLEARLISTVIEW": {"hGrid": "grid window"},
    "ZLDELLISTVIEW": {"hGrid": "grid window"},
    "ZLEDITLISTVIEWCELL": {"hGrid": "grid window"},
    "ZLGETLISTVIEWSELECT": {"hGrid": "grid window"},
    "ZLSETLISTVIEWFOCUS": {"hGrid": "grid window"},
    "ZLLOADRECLISTVIEW": {"hGrid": "grid window"},
    "ZLLOADARRLISTVIEW": {"hGrid": "grid window"},
}

# Record Type -> {field: what the field holds}
RECORDS = {
    "MemoryBlock": {"Handle": "memory block handle", "Pointer": "memory address"},
    "MessageInfo": {"Window": "window", "WParam": "message parameter", "LParam": "message parameter"},
    "ProgressDef": {"hParent": "owner window"},
    "ListViewDef": {"hGrid": "grid window", "hParent": "owner window",
                    "ArrRef": "address of the loaded array's descriptor"},
    "ListViewCell": {"hGrid": "grid window"},
    "ListViewAction": {"hGrid": "grid window",
                       "Value": "row number, or for codes 19 and 20 the address of the edit text"},
}

# The C++ type each record arrives as (for the signature table).
RECORD_CPP = {
    "RgbParts": "zl::RgbParts",
    "MemoryBlock": "zl::MemoryBlock",
    "MessageInfo": "zl::MessageInfo",
    "ProgressDef": "zl::ProgressDef",
    "FontChoice": "zl::FontChoice",
    "CpuInfo": "zl::sysinfo::CpuInfo",
    "CpuRegisters": "zl::sysinfo::CpuRegisters",
    "ListViewDef": "zl::grid::ListViewDef",
    "ListViewCell": "zl::grid::ListViewCell",
    "ListViewAction": "zl::grid::ListViewAction",
}

# The ZLSWAPS exchange is of two String handles, so it is pointer-sized too; its
# declaration does not change (two Strings ByRef).

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system folders and tools that built-in commands open, named by what they are on Windows;
// each platform starts its own equivalent.

namespace orvoca {

enum class SystemTarget {
    MyComputer,      // explorer ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}
    WebBrowser,      // IExplore
    ControlPanel,    // control.exe
    RecycleBin,      // explorer ::{645FF040-5081-101B-9F08-00AA002F954E}
    Network,         // explorer ::{208D2C60-3AEA-1069-A2D7-08002B30309D}
    SharedFolders,   // fsmgmt.msc
    TaskManager,     // taskmgr.exe
    FileManager,     // explorer
    RegistryEditor,  // regedit
    MyDocuments,     // explorer ::{450D8FBA-AD25-11D0-98A8-0800361B1103}
    Printers,        // explorer ::{2227A280-3AEA-1069-A2DE-08002B30309D}
};

class SystemTargets {
public:
    virtual ~SystemTargets() = default;
    // Starts the target without waiting; false when the system offers nothing for it.
    virtual bool start(SystemTarget target) = 0;
};

}  // namespace orvoca

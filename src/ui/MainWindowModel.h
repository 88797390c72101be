#pragma once
// Every named control of the main window and of the shell's other windows, as toolkit-neutral
// models. Member names are the control names the front ends use as object names.

#include <string>
#include <vector>

#include "ui/Controls.h"

namespace orovorirur {

inline constexpr const char* kApplicationTitle = "ZuvivaDar Orovorirur";

struct MainWindowModel {
  MainWindowModel() {
    // Shown, not edited: the program never writes RSTDIS or SPIEN differently from what it read.
    Rstdis.SetEnabled(false);
    Spien.SetEnabled(false);
    ShowResult.SetVisible(false);
    Form1.Show();
  }
  MainWindowModel(const MainWindowModel&) = delete;
  MainWindowModel& operator=(const MainWindowModel&) = delete;

  Window Form1{"Form1", kApplicationTitle};

  // Tool strip, left to right.
  Action cbReadAll{"cbReadAll", "", "", "Read All"};
  Action cbReadFl{"cbReadFl", "", "", "Read Flash"};
  Action cbReadEE{"cbReadEE", "", "", "Read Eeprom"};
  Action cbWriteAll{"cbWriteAll", "", "", "Write All"};
  Action cbFlWr{"cbFlWr", "", "", "Write Flash"};
  Action cbEEwr{"cbEEwr", "", "", "Write Eeprom"};
  Action cbErase{"cbErase", "", "", "Erase"};
  Action cbFuseBit{"cbFuseBit", "", "", "Read Confygrasion"};
  Action BitBtn2{"BitBtn2", "", "", "Read Confygrasion"};
  ComboBox cbChip{"cbChip"};
  ComboBox cbPort{"cbPort"};

  // The band with the "Device", "Flash Lock Bits " and "Fuse " groups; hidden for 24Cxx chips.
  Control Panel2{"Panel2"};

  // "Device"
  TextField Avrisp{"Avrisp"};
  TextField Swver{"Swver"};
  TextField Signature{"Signature"};
  TextField Calibration{"Calibration"};

  // "Flash Lock Bits ", top to bottom.
  CheckBox LB1{"LB1", "No Protect"};
  CheckBox LB2{"LB2", "Prag Disable"};
  CheckBox BLB01{"BLB01", "BootLock01"};
  CheckBox BLB02{"BLB02", "BootLock02"};
  CheckBox BLB11{"BLB11", "BootLock11"};
  CheckBox BLB12{"BLB12", "BootLock12"};

  // "Fuse "
  ComboBox cbCksel{"cbCksel"};
  ComboBox cbStartUp{"cbStartUp"};
  ComboBox cbBoden{"cbBoden"};
  CheckBox Bootsz0{"Bootsz0", "BOOTSZ0"};
  CheckBox Bootsz1{"Bootsz1", "BOOTSZ1"};
  CheckBox Bootrst{"Bootrst", "BOOTRST"};
  CheckBox Ckopt{"Ckopt", "CKOPT"};
  CheckBox Eesave{"Eesave", "EESAVE"};
  CheckBox Rstdis{"Rstdis", "RSTDIS"};
  CheckBox Spien{"Spien", "SPIEN"};
  CheckBox Wdton{"Wdton", "WDTON"};
  CheckBox CheckBox1{"CheckBox1", "Scope"};
  Action BitBtn1{"BitBtn1", "BitBtn1"};

  PaintBox Image1;
  // The scope's off-screen trace, prepared by every successful port open and copied onto Image1.
  Bitmap ScopeBitmap;
  ListBox lbReadData;
  TextField StatusBar{"StatusBar"};
  // Beside the status line after a read: opens the view that shows what was read. Hidden
  // otherwise.
  Action ShowResult{"ShowResult", "Show"};

  // Main menu. "File"
  Action OpenFlashFile1{"OpenFlashFile1", "Open Program (Flash) File"};
  Action OpenEepromFile1{"OpenEepromFile1", "Open Program (Eeprom) File"};
  Action SaveAsFile1{"SaveAsFile1", "Save File As"};
  Action SaveFlashRead1{"SaveFlashRead1", "Save Flash Read As"};
  Action SaveEepromRead1{"SaveEepromRead1", "Save EEPROM Read As"};
  Action Exit1{"Exit1", "Exit"};
  // "Edit"
  Action Flash1{"Flash1", "Flash"};
  Action Eeprom1{"Eeprom1", "Eeprom"};
  // "Command"
  Action ReadAll1{"ReadAll1", "ReadAll"};
  Action ReadFlash1{"ReadFlash1", "Read Program (Flash)", "Ctrl+R"};
  Action ReadEeprom1{"ReadEeprom1", "Read Data (Eeprom)", "Ctrl+D"};
  Action VreifyAll1{"VreifyAll1", "VerifyAll"};
  Action VerifuProgramFlash1{"VerifuProgramFlash1", "Verify Program Flash"};
  Action VerifuProgramEeprom1{"VerifuProgramEeprom1", "Verify Program Eeprom"};
  Action WriteAll1{"WriteAll1", "Write All", "Ctrl+A"};
  Action WriteFlash1{"WriteFlash1", "Write Program (Flash)", "Ctrl+W"};
  Action WriteEeprom1{"WriteEeprom1", "Write Data (Eeprom)", "Ctrl+E"};
  Action SecurityAndConfigurationBits1{"SecurityAndConfigurationBits1", "Read Configuration Bits"};
  Action WriteConfigurationBits1{"WriteConfigurationBits1", "Write Configuration Bits"};
  Action EraseChip1{"EraseChip1", "Erase Chip"};
  // "About", a top-level item.
  Action About1{"About1", "About"};

  // The shell's other windows.
  ListWindow TForm2{"TForm2", "EditHex"};          // flash buffer view
  Window TForm3{"TForm3", "Read Flash to Bufer"};  // progress window
  Gauge Gauge1{"Gauge1"};
  // The progress window's button: stops the running operation at its next transaction, as
  // Escape there and closing the window do.
  Action StopButton{"StopButton", "Stop"};
  Window TForm4{"TForm4", "About"};
  ListWindow TForm6{"TForm6", "Eeprom"};  // EEPROM buffer view

  // Menu layout: a null entry is a separator.
  struct Menu {
    std::string title;
    std::vector<Action*> items;
  };
  std::vector<Menu> MainMenu1() {
    return {
        {"File",
         {&OpenFlashFile1, &OpenEepromFile1, nullptr, &SaveAsFile1, &SaveFlashRead1,
          &SaveEepromRead1, &Exit1, nullptr}},
        {"Edit", {&Flash1, &Eeprom1}},
        {"Command",
         {&ReadAll1, &ReadFlash1, &ReadEeprom1, nullptr, &VreifyAll1, &VerifuProgramFlash1,
          &VerifuProgramEeprom1, nullptr, &WriteAll1, &WriteFlash1, &WriteEeprom1, nullptr,
          &SecurityAndConfigurationBits1, &WriteConfigurationBits1, &EraseChip1}},
    };
  }
  std::vector<Action*> ToolButtons() {
    return {&cbReadAll, &cbReadFl, &cbReadEE,  &cbWriteAll, &cbFlWr,
            &cbEEwr,    &cbErase,  &cbFuseBit, &BitBtn2};
  }
  std::vector<CheckBox*> LockBoxes() { return {&LB1, &LB2, &BLB01, &BLB02, &BLB11, &BLB12}; }
  std::vector<CheckBox*> FuseBoxesLeft() { return {&Bootsz0, &Bootsz1, &Bootrst, &Ckopt}; }
  std::vector<CheckBox*> FuseBoxesMiddle() { return {&Eesave, &Rstdis, &Spien, &Wdton}; }
};

}  // namespace orovorirur

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>command line</name>
    <message>
        <location filename="../src/platform/command_line.cpp" line="+128"/>
        <source>Quilor200SHX Flash Programmer for SHxx Chips</source>
        <translation>Quilor200SHX Flash Programmer for SHxx Chips</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Run without a window; memo lines go to standard output.</source>
        <translation>Run without a window; memo lines go to standard output.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Program folder (port list, logs, drivers and firmware; see Folders below).</source>
        <translation>Program folder (port list, logs, drivers and firmware; see Folders below).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Command to run once the units are found: %1. monitor shows the units&apos; own reports until interrupted. Without --run the console ends after --chip, --set, --load and --save.</source>
        <translation>Command to run once the units are found: %1. monitor shows the units&apos; own reports until interrupted. Without --run the console ends after --chip, --set, --load and --save.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Seconds to wait for the units to answer (default 5).</source>
        <translation>Seconds to wait for the units to answer (default 5).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Object file to load into the main image.</source>
        <translation>Object file to load into the main image.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write the main image to FILE (format by extension).</source>
        <translation>Write the main image to FILE (format by extension).</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Target chip name (--show-chips lists them).</source>
        <translation>Target chip name (--show-chips lists them).</translation>
    </message>
    <message>
        <location line="-98"/>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>Cannot open file &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>清输入有效的Password！</source>
        <translation>Please enter a valid password!</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The password is at most 16 characters.</source>
        <translation>The password is at most 16 characters.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Warning: the password file &quot;%1&quot; can be read by other users; keep it readable by its owner alone (chmod 600).</source>
        <translation>Warning: the password file &quot;%1&quot; can be read by other users; keep it readable by its owner alone (chmod 600).</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>--project and --package cannot be combined</source>
        <translation>--project and --package cannot be combined</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--project and --package take the place of --chip and --load</source>
        <translation>--project and --package take the place of --chip and --load</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>a project to download unattended is taken as it is: it goes without --run, --chip, --load, --project, --package, --set, --option, --security and the save options</source>
        <translation>a project to download unattended is taken as it is: it goes without --run, --chip, --load, --project, --package, --set, --option, --security and the save options</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>only a project and OFF follow the options</source>
        <translation>only a project and OFF follow the options</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--save-package needs --programmer and --password-file</source>
        <translation>--save-package needs --programmer and --password-file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--run set-programmer needs --programmer and --description</source>
        <translation>--run set-programmer needs --programmer and --description</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--description goes with --run set-programmer</source>
        <translation>--description goes with --run set-programmer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--save-read goes with a read command: --run %1</source>
        <translation>--save-read goes with a read command: --run %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--force goes with --run upgrade</source>
        <translation>--force goes with --run upgrade</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--serve-token-file and --serve-job-dir go with --serve</source>
        <translation>--serve-token-file and --serve-job-dir go with --serve</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--serve --headless serves until it is interrupted: the service starts the commands (no --run, no project to download unattended)</source>
        <translation>--serve --headless serves until it is interrupted: the service starts the commands (no --run, no project to download unattended)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>unknown dialog &apos;%1&apos; for --dialog</source>
        <translation>unknown dialog &apos;%1&apos; for --dialog</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>List the chips --chip takes, by series, and end.</source>
        <translation>List the chips --chip takes, by series, and end.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>With --run read-...: write what the read command read back to FILE (format by extension; option bytes, product block and password/row lines as the bytes the unit sent).</source>
        <translation>With --run read-...: write what the read command read back to FILE (format by extension; option bytes, product block and password/row lines as the bytes the unit sent).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Set an operation setting by its control name.</source>
        <translation>Set an operation setting by its control name.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set an option field of the chip&apos;s option dialog by its name and binary code.</source>
        <translation>Set an option field of the chip&apos;s option dialog by its name and binary code.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Set a protection or security value: S8CP2=1, US0=1, SSP1=1, RDP=1, WRP0=0x0F, ENCRYPT=1, ROW1=&quot;..&quot;.</source>
        <translation>Set a protection or security value: S8CP2=1, US0=1, SSP1=1, RDP=1, WRP0=0x0F, ENCRYPT=1, ROW1=&quot;..&quot;.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Print the chip&apos;s option fields with their choices, the bytes they give and the security values.</source>
        <translation>Print the chip&apos;s option fields with their choices, the bytes they give and the security values.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Write ConfigQlg.ini in the program folder naming the attached FTDI and Silicon Labs USB serial adapters by their USB paths (/dev/serial/by-path), so that every channel keeps its hub socket; shows what it wrote and ends.</source>
        <translation>Write ConfigQlg.ini in the program folder naming the attached FTDI and Silicon Labs USB serial adapters by their USB paths (/dev/serial/by-path), so that every channel keeps its hub socket; shows what it wrote and ends.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Answer Yes/OK to the prompts (default: Abort; a load answered Abort ends with status 2); allows RDP=2.</source>
        <translation>Answer Yes/OK to the prompts (default: Abort; a load answered Abort ends with status 2); allows RDP=2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save a picture of the main window to FILE and quit.</source>
        <translation>Save a picture of the main window to FILE and quit.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Data page the window shows for --screenshot: chip, main, eep, customer, read; or option, security: the picture is of the dialog &quot;Option Set&quot; or &quot;Security Bits&quot; opens.</source>
        <translation>Data page the window shows for --screenshot: chip, main, eep, customer, read; or option, security: the picture is of the dialog &quot;Option Set&quot; or &quot;Security Bits&quot; opens.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Project file to load instead of --chip and --load.</source>
        <translation>Project file to load instead of --chip and --load.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encrypted package to load instead of --chip and --load.</source>
        <translation>Encrypted package to load instead of --chip and --load.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save the job as a project file.</source>
        <translation>Save the job as a project file.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save the job as an encrypted package bound to --programmer.</source>
        <translation>Save the job as an encrypted package bound to --programmer.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Programmer name: the unit a package is bound to, or the name set-programmer writes.</source>
        <translation>Programmer name: the unit a package is bound to, or the name set-programmer writes.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Programmer description set-programmer writes.</source>
        <translation>Programmer description set-programmer writes.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File whose first line is the package password.</source>
        <translation>File whose first line is the package password.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The package keeps the programmer&apos;s version (the units keep their count).</source>
        <translation>The package keeps the programmer&apos;s version (the units keep their count).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>With --run upgrade on the console: upgrade every unit, also one whose firmware is not older than the firmware file&apos;s (without it such units are left alone).</source>
        <translation>With --run upgrade on the console: upgrade every unit, also one whose firmware is not older than the firmware file&apos;s (without it such units are left alone).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Dialog the --screenshot picture shows: setup, password, records.</source>
        <translation>Dialog the --screenshot picture shows: setup, password, records.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The bench&apos;s name in the result records (default: Records.ini&apos;s Station, else the host name).</source>
        <translation>The bench&apos;s name in the result records (default: Records.ini&apos;s Station, else the host name).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Send the result records to a PostgreSQL server: &quot;host=H port=P dbname=D user=U&quot; (a password is better kept in Records.ini or ~/.pgpass than on the command line).</source>
        <translation>Send the result records to a PostgreSQL server: &quot;host=H port=P dbname=D user=U&quot; (a password is better kept in Records.ini or ~/.pgpass than on the command line).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Write the result records of the program folder to FILE.csv and end.</source>
        <translation>Write the result records of the program folder to FILE.csv and end.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>With --export-records: only the results from DATE on (UTC, 2025-02-14 or 2025-02-14T08:00:00).</source>
        <translation>With --export-records: only the results from DATE on (UTC, 2025-02-14 or 2025-02-14T08:00:00).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Serve the bench over HTTP (API under /api/v1/, event stream, /metrics, the bench board at /) on PORT of 127.0.0.1, or of ADDR; with the window or --headless (which then serves until interrupted).</source>
        <translation>Serve the bench over HTTP (API under /api/v1/, event stream, /metrics, the bench board at /) on PORT of 127.0.0.1, or of ADDR; with the window or --headless (which then serves until interrupted).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File whose first line is the bearer token every request must carry (needed for any address but loopback).</source>
        <translation>File whose first line is the bearer token every request must carry (needed for any address but loopback).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Folder of the jobs the service may load by path (besides the program folder).</source>
        <translation>Folder of the jobs the service may load by path (besides the program folder).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Language of the texts: design (the design&apos;s own texts, the default), en (English) or zh (Simplified Chinese); without it the choice kept in the program folder (the window&apos;s Help menu), else the locale (LC_ALL, LC_MESSAGES or LANG: en*, zh*).</source>
        <translation>Language of the texts: design (the design&apos;s own texts, the default), en (English) or zh (Simplified Chinese); without it the choice kept in the program folder (the window&apos;s Help menu), else the locale (LC_ALL, LC_MESSAGES or LANG: en*, zh*).</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Project file (*.ptv) to download to every unit once all units of the port list have answered (unattended download; no other job option goes with it).</source>
        <translation>Project file (*.ptv) to download to every unit once all units of the port list have answered (unattended download; no other job option goes with it).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>After the project: write ResDW.Txt (&quot;Download Success&quot;) into the program folder when every unit has the job, and close.</source>
        <translation>After the project: write ResDW.Txt (&quot;Download Success&quot;) into the program folder when every unit has the job, and close.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Chips by series (--chip NAME):</source>
        <translation>Chips by series (--chip NAME):</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>--since goes with --export-records</source>
        <translation>--since goes with --export-records</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--since needs a date such as 2025-02-14 or 2025-02-14T08:00:00, not &apos;%1&apos;</source>
        <translation>--since needs a date such as 2025-02-14 or 2025-02-14T08:00:00, not &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>unknown language &apos;%1&apos; for --lang (design, en or zh)</source>
        <translation>unknown language &apos;%1&apos; for --lang (design, en or zh)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>--wait needs a number of seconds</source>
        <translation>--wait needs a number of seconds</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>unknown page &apos;%1&apos; for --page</source>
        <translation>unknown page &apos;%1&apos; for --page</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>unknown command &apos;%1&apos; for --run</source>
        <translation>unknown command &apos;%1&apos; for --run</translation>
    </message>
</context>
<context>
    <name>console</name>
    <message>
        <location filename="../src/app/headless.cpp" line="+52"/>
        <source>Nothing to do: give --run CMD (--run monitor watches the units&apos; own reports until interrupted), --chip, --load, --save, --project, --package, --show-options or a project file to download.</source>
        <translation>Nothing to do: give --run CMD (--run monitor watches the units&apos; own reports until interrupted), --chip, --load, --save, --project, --package, --show-options or a project file to download.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>File of %1 is not found!</source>
        <translation>File of %1 is not found!</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>--show-options needs a chip (--chip NAME; --show-chips lists the chips).</source>
        <translation>--show-options needs a chip (--chip NAME; --show-chips lists the chips).</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Monitor ended: OK %1, NG %2.</source>
        <translation>Monitor ended: OK %1, NG %2.</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+110"/>
        <source>Download completed on every unit.</source>
        <translation>Download completed on every unit.</translation>
    </message>
    <message>
        <location line="-89"/>
        <location line="+12"/>
        <source>Not every configured unit answered.</source>
        <translation>Not every configured unit answered.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All units found.</source>
        <translation>All units found.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No unit answered.</source>
        <translation>No unit answered.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Watching %1 unit(s) for their own reports; interrupt (Ctrl+C) to end.</source>
        <translation>Watching %1 unit(s) for their own reports; interrupt (Ctrl+C) to end.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Command completed on every unit.</source>
        <translation>Command completed on every unit.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Command failed on at least one unit.</source>
        <translation>Command failed on at least one unit.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The project was not downloaded.</source>
        <translation>The project was not downloaded.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Download completed on every unit, but %1 could not be written.</source>
        <translation>Download completed on every unit, but %1 could not be written.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The download failed on at least one unit.</source>
        <translation>The download failed on at least one unit.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Every unit already runs firmware not older than the file&apos;s: none was upgraded (--force upgrades them anyway).</source>
        <translation>Every unit already runs firmware not older than the file&apos;s: none was upgraded (--force upgrades them anyway).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The command started on no unit.</source>
        <translation>The command started on no unit.</translation>
    </message>
    <message>
        <source>--run upgrade needs a firmware file %1 the program takes; nothing was upgraded.</source>
        <translation>--run upgrade needs a firmware file %1 the program takes; nothing was upgraded.</translation>
    </message>
    <message>
        <source>Every unit runs firmware not older than the file&apos;s: the search upgraded %1 unit(s) (%2), this command none (--force upgrades them anyway).</source>
        <translation>Every unit runs firmware not older than the file&apos;s: the search upgraded %1 unit(s) (%2), this command none (--force upgrades them anyway).</translation>
    </message>
</context>
<context>
    <name>core errors</name>
    <message>
        <location filename="../src/platform/translations.cpp" line="+149"/>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>Cannot open file &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot create file &quot;%1&quot;.</source>
        <translation>Cannot create file &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write error on file &quot;%1&quot;.</source>
        <translation>Write error on file &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot keep the record file &quot;%1&quot; as &quot;%2&quot;.</source>
        <translation>Cannot keep the record file &quot;%1&quot; as &quot;%2&quot;.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Line %1 Data Error : %2.</source>
        <translation>Line %1 Data Error : %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please enter a chip name!</source>
        <translation>Please enter a chip name!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The chip name %1 is longer than 16 characters!</source>
        <translation>The chip name %1 is longer than 16 characters!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The chip name %1 may hold only A to Z, 0 to 9 and the placeholder x!</source>
        <translation>The chip name %1 may hold only A to Z, 0 to 9 and the placeholder x!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The series Other Chips has no chip %1!</source>
        <translation>The series Other Chips has no chip %1!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The memory of chip %1 does not fit the program&apos;s images!</source>
        <translation>The memory of chip %1 does not fit the program&apos;s images!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--option, --security and --show-options need a chip (--chip NAME; --show-chips lists the chips).</source>
        <translation>--option, --security and --show-options need a chip (--chip NAME; --show-chips lists the chips).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad option &quot;%1&quot;: expected NAME=CODE.</source>
        <translation>Bad option &quot;%1&quot;: expected NAME=CODE.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad security value &quot;%1&quot;: expected KEY=VALUE.</source>
        <translation>Bad security value &quot;%1&quot;: expected KEY=VALUE.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Code &quot;%1&quot; does not fit %2 of %3: give one of %4.</source>
        <translation>Code &quot;%1&quot; does not fit %2 of %3: give one of %4.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Code &quot;%1&quot; does not fit %2 of %3: give %4 or %5.</source>
        <translation>Code &quot;%1&quot; does not fit %2 of %3: give %4 or %5.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown option field &quot;%1&quot; for %2; its fields: %3.</source>
        <translation>Unknown option field &quot;%1&quot; for %2; its fields: %3.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has no security key &quot;%2&quot;; its keys: %3.</source>
        <translation>%1 has no security key &quot;%2&quot;; its keys: %3.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 holds at most %2 characters; &quot;%3&quot; has %4.</source>
        <translation>%1 holds at most %2 characters; &quot;%3&quot; has %4.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad value &quot;%1&quot; for RDP: give the level 0, 1 or 2.</source>
        <translation>Bad value &quot;%1&quot; for RDP: give the level 0, 1 or 2.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad value &quot;%1&quot; for %2: give a byte (0 to 255, or 0x00 to 0xFF).</source>
        <translation>Bad value &quot;%1&quot; for %2: give a byte (0 to 255, or 0x00 to 0xFF).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad value &quot;%1&quot; for %2: give 0 or 1.</source>
        <translation>Bad value &quot;%1&quot; for %2: give 0 or 1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has no option dialog; set its option word as text (--set EditOption=0x...).</source>
        <translation>%1 has no option dialog; set its option word as text (--set EditOption=0x...).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has no option dialog.</source>
        <translation>%1 has no option dialog.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Bad setting &quot;%1&quot;: %2</source>
        <translation>Bad setting &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>expected KEY=VALUE</source>
        <translation>expected KEY=VALUE</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>unknown setting &apos;%1&apos;</source>
        <translation>unknown setting &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a check state (use 1 or 0)</source>
        <translation>&apos;%1&apos; is not a check state (use 1 or 0)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is outside %2..%3 for the chosen chip</source>
        <translation>&apos;%1&apos; is outside %2..%3 for the chosen chip</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is outside %2..%3</source>
        <translation>&apos;%1&apos; is outside %2..%3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not one of the items</source>
        <translation>&apos;%1&apos; is not one of the items</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is longer than %2 characters</source>
        <translation>&apos;%1&apos; is longer than %2 characters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a secure-code byte (at most two hexadecimal digits)</source>
        <translation>&apos;%1&apos; is not a secure-code byte (at most two hexadecimal digits)</translation>
    </message>
</context>
<context>
    <name>core/app</name>
    <message>
        <location filename="../src/core/app/batch.cpp" line="+76"/>
        <source>Intel HEX</source>
        <translation>Intel HEX</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motorola S-records</source>
        <translation>Motorola S-records</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>binary</source>
        <translation>binary</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Saved %s, 0x%llX to 0x%llX (%lld bytes), to %s as %s.</source>
        <translation>Saved %s, 0x%llX to 0x%llX (%lld bytes), to %s as %s.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Unknown chip &quot;%s&quot;.</source>
        <translation>Unknown chip &quot;%s&quot;.</translation>
    </message>
    <message>
        <location line="+39"/>
        <location line="+27"/>
        <source>Cannot open file &quot;%s&quot;.</source>
        <translation>Cannot open file &quot;%s&quot;.</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>The load of %s was aborted at line %d: no command runs and nothing is saved.</source>
        <translation>The load of %s was aborted at line %d: no command runs and nothing is saved.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%d line(s) of %s had errors and were answered OK: the load went on with the lines after them.</source>
        <translation>%d line(s) of %s had errors and were answered OK: the load went on with the lines after them.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The package &quot;%s&quot; was not loaded.</source>
        <translation>The package &quot;%s&quot; was not loaded.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The project &quot;%s&quot; was not loaded.</source>
        <translation>The project &quot;%s&quot; was not loaded.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Load the data with --load FILE, or start from a project with --project FILE.</source>
        <translation>Load the data with --load FILE, or start from a project with --project FILE.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A package needs a count limit: give --set SpinEditNum=N with N from 1 to 999999999.</source>
        <translation>A package needs a count limit: give --set SpinEditNum=N with N from 1 to 999999999.</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+29"/>
        <source>The package was not created.</source>
        <translation>The package was not created.</translation>
    </message>
    <message>
        <location line="-18"/>
        <source>The programmer &quot;%s&quot; is not listed in %s.</source>
        <translation>The programmer &quot;%s&quot; is not listed in %s.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A package is bound to a unit that holds its name: write the name into the units and into %s%s first with --run set-programmer --programmer %s --description TEXT, or bind the package to a listed programmer (%s).</source>
        <translation>A package is bound to a unit that holds its name: write the name into the units and into %s%s first with --run set-programmer --programmer %s --description TEXT, or bind the package to a listed programmer (%s).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>none is listed yet</source>
        <translation>none is listed yet</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>the main image</source>
        <translation>the main image</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The project was not saved.</source>
        <translation>The project was not saved.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>File checksum 0x%.8x, chip checksum 0x%.8x (ACC 0x%.4x, CRC 0x%.4x), all data CRC16 0x%.4x, ACC32 0x%.8x.</source>
        <translation>File checksum 0x%.8x, chip checksum 0x%.8x (ACC 0x%.4x, CRC 0x%.4x), all data CRC16 0x%.4x, ACC32 0x%.8x.</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>%s runs firmware %s, not older than the file&apos;s %s: not upgraded (--force upgrades it anyway).</source>
        <translation>%s runs firmware %s, not older than the file&apos;s %s: not upgraded (--force upgrades it anyway).</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>There is no port to search: the port list %sConfigQlg.ini lists %s, which is not found (a port is named by its whole device path, DEV1=/dev/ttyUSB0, or as COMn). Write it again with the units&apos; adapters plugged in (quilor200 --write-port-list --app-dir %s).</source>
        <translation>There is no port to search: the port list %sConfigQlg.ini lists %s, which is not found (a port is named by its whole device path, DEV1=/dev/ttyUSB0, or as COMn). Write it again with the units&apos; adapters plugged in (quilor200 --write-port-list --app-dir %s).</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>There is no port to search: the port list %sConfigQlg.ini names none. Write it again with the units&apos; adapters plugged in (quilor200 --write-port-list --app-dir %s), or add a line DEV1=/dev/ttyUSB0 (one per unit) after [Connection].</source>
        <translation>There is no port to search: the port list %sConfigQlg.ini names none. Write it again with the units&apos; adapters plugged in (quilor200 --write-port-list --app-dir %s), or add a line DEV1=/dev/ttyUSB0 (one per unit) after [Connection].</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>There is no port to search: %s holds no port list ConfigQlg.ini, and no FTDI or Silicon Labs USB serial adapter is attached. Plug in the units&apos; adapters, or write the port list with quilor200 --write-port-list --app-dir %s (by hand: [Connection], then DEV1=/dev/ttyUSB0, one line per unit).</source>
        <translation>There is no port to search: %s holds no port list ConfigQlg.ini, and no FTDI or Silicon Labs USB serial adapter is attached. Plug in the units&apos; adapters, or write the port list with quilor200 --write-port-list --app-dir %s (by hand: [Connection], then DEV1=/dev/ttyUSB0, one line per unit).</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The port list %sConfigQlg.ini also lists %s, which is not found (a port is named by its whole device path, DEV1=/dev/ttyUSB0, or as COMn).</source>
        <translation>The port list %sConfigQlg.ini also lists %s, which is not found (a port is named by its whole device path, DEV1=/dev/ttyUSB0, or as COMn).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%d unit(s) answered only as loaders (%s) waiting for firmware, and the program folder has no usable firmware file %s to give them. Put the firmware file made for these units there and search again (for simulated units: quilor-mkfirmware --demo %s).</source>
        <translation>%d unit(s) answered only as loaders (%s) waiting for firmware, and the program folder has no usable firmware file %s to give them. Put the firmware file made for these units there and search again (for simulated units: quilor-mkfirmware --demo %s).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%d unit(s) answered only as loaders (%s) waiting for firmware: the firmware file %s did not start them. Put the firmware file made for these units there and search again (for simulated units: quilor-mkfirmware --demo %s).</source>
        <translation>%d unit(s) answered only as loaders (%s) waiting for firmware: the firmware file %s did not start them. Put the firmware file made for these units there and search again (for simulated units: quilor-mkfirmware --demo %s).</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>what C1 read back (%s)</source>
        <translation>what C1 read back (%s)</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Nothing was read back by %s, so %s was not written.</source>
        <translation>Nothing was read back by %s, so %s was not written.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--save-read goes with a read command (--run read-...).</source>
        <translation>--save-read goes with a read command (--run read-...).</translation>
    </message>
    <message>
        <location line="-334"/>
        <location filename="../src/core/app/dispatch.cpp" line="+20"/>
        <source>请选择并确认芯片型号！</source>
        <translation>Please select and confirm the chip type!</translation>
    </message>
    <message>
        <location filename="../src/core/app/dispatch.cpp" line="+1"/>
        <source>请加载目标文件！</source>
        <translation>Please load the object file!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请连接好设备！</source>
        <translation>Please connect the device!</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Start Auto-Programming......</source>
        <translation>Start Auto-Programming......</translation>
    </message>
    <message>
        <location filename="../src/core/app/log_config.cpp" line="+52"/>
        <source>请输入有效的Log文件名称！</source>
        <translation>Please enter a valid log file name!</translation>
    </message>
    <message>
        <location line="+19"/>
        <location filename="../src/core/app/sequencing.cpp" line="+31"/>
        <location line="+1"/>
        <source>Cannot create file &quot;</source>
        <translation>Cannot create file &quot;</translation>
    </message>
    <message>
        <location filename="../src/core/app/sequencing.cpp" line="+26"/>
        <source>命令执行操作超时！</source>
        <translation>Command timed out!</translation>
    </message>
    <message>
        <location filename="../src/core/app/startup.cpp" line="+49"/>
        <source>The session log &quot;%s&quot; of an earlier run was never closed (the program was killed, or the machine stopped): it holds that run&apos;s memo lines.</source>
        <translation>The session log &quot;%s&quot; of an earlier run was never closed (the program was killed, or the machine stopped): it holds that run&apos;s memo lines.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Removed &quot;%s&quot;: a temporary file an earlier run left when it was ended while writing it.</source>
        <translation>Removed &quot;%s&quot;: a temporary file an earlier run left when it was ended while writing it.</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Hello Quilor200SH User!-----</source>
        <translation>Hello Quilor200SH User!-----</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Program folder: %s (port list ConfigQlg.ini, flash drivers, firmware %s, GenLogX.cfg, ResDW.Txt, logs SHx_*.log and Log/).</source>
        <translation>Program folder: %s (port list ConfigQlg.ini, flash drivers, firmware %s, GenLogX.cfg, ResDW.Txt, logs SHx_*.log and Log/).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Program folder: %s (port list ConfigQlg.ini, GenLogX.cfg, ResDW.Txt, logs SHx_*.log and Log/; flash drivers and firmware %s looked for here first).</source>
        <translation>Program folder: %s (port list ConfigQlg.ini, GenLogX.cfg, ResDW.Txt, logs SHx_*.log and Log/; flash drivers and firmware %s looked for here first).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Installed data folder: %s (flash drivers and firmware %s not found in the program folder).</source>
        <translation>Installed data folder: %s (flash drivers and firmware %s not found in the program folder).</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Without it the units keep the firmware they run and none is upgraded (nothing to do when they are up to date). To upgrade them, put their firmware file into %s (for simulated units: quilor-mkfirmware --demo %s).</source>
        <translation>Without it the units keep the firmware they run and none is upgraded (nothing to do when they are up to date). To upgrade them, put their firmware file into %s (for simulated units: quilor-mkfirmware --demo %s).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>File of &quot;%s&quot; not Found!</source>
        <translation>File of &quot;%s&quot; not Found!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>文件&quot;%s&quot;没有找到，请确认！</source>
        <translation>File &quot;%s&quot; was not found, please check!</translation>
    </message>
    <message>
        <location filename="../src/core/app/batch.h" line="+47"/>
        <source>Choose the chip with --chip NAME; --show-chips lists the chips by series.</source>
        <translation>Choose the chip with --chip NAME; --show-chips lists the chips by series.</translation>
    </message>
    <message>
        <location filename="../src/core/app/receive.cpp" line="+102"/>
        <source>Port %s lost (adapter unplugged or unit switched off): the command is ended!</source>
        <translation>Port %s lost (adapter unplugged or unit switched off): the command is ended!</translation>
    </message>
    <message>
        <source>C%d: the upgrade failed, the unit&apos;s flash refused firmware block %d of %d (%s); the unit waits in its loader (%s). The firmware file is not at fault: upgrade it again (--run upgrade, or search again in the window).</source>
        <translation>C%d: the upgrade failed, the unit&apos;s flash refused firmware block %d of %d (%s); the unit waits in its loader (%s). The firmware file is not at fault: upgrade it again (--run upgrade, or search again in the window).</translation>
    </message>
    <message>
        <source>C%d: the upgrade failed, the unit stopped answering at firmware block %d of %d. Check its cable and power, then upgrade it again (--run upgrade, or search again in the window).</source>
        <translation>C%d: the upgrade failed, the unit stopped answering at firmware block %d of %d. Check its cable and power, then upgrade it again (--run upgrade, or search again in the window).</translation>
    </message>
    <message>
        <source>C%d: the unit took every firmware block, but the search after the upgrade did not find it with firmware not older than %s: the firmware file %s is not made for this unit. Put the unit&apos;s own firmware file there and search again.</source>
        <translation>C%d: the unit took every firmware block, but the search after the upgrade did not find it with firmware not older than %s: the firmware file %s is not made for this unit. Put the unit&apos;s own firmware file there and search again.</translation>
    </message>
</context>
<context>
    <name>core/bench</name>
    <message>
        <location filename="../src/core/app/startup.cpp" line="-42"/>
        <location filename="../src/core/bench/chip_view.h" line="+12"/>
        <source>请选择目标MCU的型号...</source>
        <translation>Please select the target MCU type...</translation>
    </message>
    <message>
        <location filename="../src/core/bench/bench.h" line="+204"/>
        <source>请选择通讯口......</source>
        <translation>Please select a port......</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device = ??????</source>
        <translation>Device = ??????</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件校验和：</source>
        <translation>File checksum: </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>芯片校验和：</source>
        <translation>Chip checksum: </translation>
    </message>
    <message>
        <location filename="../src/core/bench/images.h" line="+37"/>
        <source>Fill Data Wizard</source>
        <translation>Fill Data Wizard</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据存储偏移地址：   </source>
        <translation>Data offset address:   </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>填充地址区域 </source>
        <translation>Fill address area </translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/core/images/fill_data.cpp" line="+59"/>
        <source>MainFalsh数据地址区</source>
        <translation>Main Flash data area</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../src/core/images/fill_data.cpp" line="+0"/>
        <source>Customer数据地址区</source>
        <translation>Customer data area</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>数据格式</source>
        <translation>Data format</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>字符串数据</source>
        <translation>Text data</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>16进制数据</source>
        <translation>Hexadecimal data</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../src/core/images/fill_data.cpp" line="-2"/>
        <source>数据内容(16进制格式以空格分隔）：   </source>
        <translation>Data (hexadecimal, separated by spaces):   </translation>
    </message>
    <message>
        <location filename="../src/core/bench/status_log.cpp" line="+24"/>
        <location line="+1"/>
        <source>操作成功！</source>
        <translation>Operation succeeded!</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>芯片没有响应！</source>
        <translation>Chip does not respond!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片已被写保护</source>
        <translation>Chip is write-protected</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片已被读保护</source>
        <translation>Chip is read-protected</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片未擦除！</source>
        <translation>Chip is not erased!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip has been locked!</source>
        <translation>Chip has been locked!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据包错误！</source>
        <translation>Packet error!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据包校验错误！</source>
        <translation>Packet checksum error!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不认识的命令！</source>
        <translation>Unknown command!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Flash Memory错误！</source>
        <translation>Flash memory error!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写User Data 数据错误！</source>
        <translation>User data write error!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据校验错误！</source>
        <translation>Data verification error!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片校验和不正确！</source>
        <translation>Chip checksum is wrong!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片类型不正确！</source>
        <translation>Wrong chip type!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片厂家型号不正确！</source>
        <translation>Wrong chip maker or model!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>命令执行超时</source>
        <translation>Command timed out</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>命令执行错误</source>
        <translation>Command failed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写序列号数据错误</source>
        <translation>Serial number write error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写保护数据位错误！</source>
        <translation>Protection bits write error!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Flash的大小与芯片不匹配</source>
        <translation>Flash size does not match the chip</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>地址空间超出芯片范围！</source>
        <translation>Address beyond the chip&apos;s range!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>初始化编程接口错误！</source>
        <translation>Programming interface initialisation error!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口接收超时！</source>
        <translation>Serial port receive timeout!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口同通讯错误！</source>
        <translation>Serial communication error!</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>C%d : Initial Programming Interface ....</source>
        <translation>C%d : Initial Programming Interface ....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Chip Blank Checking....</source>
        <translation>C%d : Chip Blank Checking....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Chip Erasing....</source>
        <translation>C%d : Do Chip Erasing....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Main Flash Programming....</source>
        <translation>C%d : Do Main Flash Programming....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Customer Data Programming....</source>
        <translation>C%d : Do Customer Data Programming....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do OTP Data Programming....</source>
        <translation>C%d : Do OTP Data Programming....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do EEP Data Programming....</source>
        <translation>C%d : Do EEP Data Programming....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Main Flash Verification....</source>
        <translation>C%d : Do Main Flash Verification....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Customer Data Verification....</source>
        <translation>C%d : Do Customer Data Verification....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do OTP Data Verification....</source>
        <translation>C%d : Do OTP Data Verification....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do EEP Data Verification....</source>
        <translation>C%d : Do EEP Data Verification....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Chip Option Byte Programming....</source>
        <translation>C%d : Do Chip Option Byte Programming....</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>操作失败！错误代码: 0x%.2x/%d</source>
        <translation>Operation failed! Error code: 0x%.2x/%d</translation>
    </message>
    <message>
        <location line="+28"/>
        <location line="+9"/>
        <source>C%d : Progrmming Completed : </source>
        <translation>C%d : Programming Completed : </translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Successed !</source>
        <translation>Succeeded!</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Failed : Error=0x%.2x!</source>
        <translation>Failed : Error=0x%.2x!</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>C%d : OK=%d, NG=%d.</source>
        <translation>C%d : OK=%d, NG=%d.</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Write Log File error: &quot;</source>
        <translation>Write Log File error: &quot;</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The earlier log file is kept as &quot;</source>
        <translation>The earlier log file is kept as &quot;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Write Log File error: &quot;%s&quot; (%s): the periodic log is tried again at every result. Programming goes on.</source>
        <translation>Write Log File error: &quot;%s&quot; (%s): the periodic log is tried again at every result. Programming goes on.</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The periodic log &quot;%s&quot; is written: the periodic logs go on.</source>
        <translation>The periodic log &quot;%s&quot; is written: the periodic logs go on.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&gt;---------- Total OK Number is : %d, NG is %d ----------</source>
        <translation>&gt;---------- Total OK Number is : %d, NG is %d ----------</translation>
    </message>
    <message>
        <location line="-56"/>
        <location line="+92"/>
        <source>Cannot create file &quot;</source>
        <translation>Cannot create file &quot;</translation>
    </message>
    <message>
        <location line="-18"/>
        <source>Write Log File error!</source>
        <translation>Write Log File error!</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Cannot keep the earlier log file &quot;</source>
        <translation>Cannot keep the earlier log file &quot;</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cannot append to file &quot;</source>
        <translation>Cannot append to file &quot;</translation>
    </message>
    <message>
        <location filename="../src/core/images/fill_data.cpp" line="-1"/>
        <source>填充地址区域 ：   </source>
        <translation>Fill address area:   </translation>
    </message>
    <message>
        <location line="+2"/>
        <source> SN地址区域 </source>
        <translation> SN address area </translation>
    </message>
    <message>
        <location filename="../src/core/link/identify.cpp" line="+85"/>
        <source>Searching Devices............</source>
        <translation>Searching Devices............</translation>
    </message>
    <message>
        <location line="+117"/>
        <source>未找到设备！</source>
        <translation>No device found!</translation>
    </message>
    <message>
        <location filename="../src/core/link/port_list.cpp" line="+108"/>
        <source>无可用的串口</source>
        <translation>No serial port available</translation>
    </message>
    <message>
        <location filename="../src/core/bench/session_log.cpp" line="+46"/>
        <source>The session log &quot;%s&quot; cannot be written (%s): the memo&apos;s lines wait in memory and are written once it can be. Programming goes on.</source>
        <translation>The session log &quot;%s&quot; cannot be written (%s): the memo&apos;s lines wait in memory and are written once it can be. Programming goes on.</translation>
    </message>
    <message>
        <location line="+143"/>
        <source>less than %d MiB of the disk are free, and those are kept for the result records</source>
        <translation>less than %d MiB of the disk are free, and those are kept for the result records</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The session log &quot;%s&quot; is written again.</source>
        <translation>The session log &quot;%s&quot; is written again.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> %llu memo line(s) of the time between could not be kept and are not in it.</source>
        <translation> %llu memo line(s) of the time between could not be kept and are not in it.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The session log &quot;%s&quot; was removed: the memo&apos;s lines go on in &quot;%s&quot;.</source>
        <translation>The session log &quot;%s&quot; was removed: the memo&apos;s lines go on in &quot;%s&quot;.</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>The session&apos;s memo lines are kept in &quot;%s&quot;.</source>
        <translation>The session&apos;s memo lines are kept in &quot;%s&quot;.</translation>
    </message>
</context>
<context>
    <name>core/chips</name>
    <message>
        <location filename="../src/core/chips/chip_selection.cpp" line="+127"/>
        <source>Chip of %s is Selected.</source>
        <translation>Chip of %s is Selected.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片:ROM=%dBytes(%dKB),EEP=%dBytes.</source>
        <translation>Chip: ROM=%d bytes (%d KB), EEP=%d bytes.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>目标芯片首地址 = 0x%.4x.</source>
        <translation>Target chip start address = 0x%.4x.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>目标芯片尾地址 = 0x%.4x.</source>
        <translation>Target chip end address = 0x%.4x.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>16KB/1 Block.</source>
        <translation>16KB/1 Block.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>8KB/2 Blocks.</source>
        <translation>8KB/2 Blocks.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>4KB/4 Blocks.</source>
        <translation>4KB/4 Blocks.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&gt; Chip Block Configuration has been changed : </source>
        <translation>&gt; Chip Block Configuration has been changed : </translation>
    </message>
</context>
<context>
    <name>core/images</name>
    <message>
        <location filename="../src/core/images/fill_data.cpp" line="+7"/>
        <source>请输入有效的填充数据!</source>
        <translation>Please enter valid fill data!</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The fill data 0x%.8x..0x%.8x lies outside the main data 0x%.8x..0x%.8x!</source>
        <translation>The fill data 0x%.8x..0x%.8x lies outside the main data 0x%.8x..0x%.8x!</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The fill offset 0x%.8x lies outside the customer block 0x0000..0x%.4x!</source>
        <translation>The fill offset 0x%.8x lies outside the customer block 0x0000..0x%.4x!</translation>
    </message>
    <message>
        <location filename="../src/core/images/object_files.cpp" line="+107"/>
        <source>请选择并确认芯片型号！</source>
        <translation>Please select and confirm the chip type!</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Object File of %s is loaded.</source>
        <translation>Object File of %s is loaded.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>目标文件首地址 = 0x%.4x.</source>
        <translation>Object file start address = 0x%.4x.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>目标文件尾地址 = 0x%.4x.</source>
        <translation>Object file end address = 0x%.4x.</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>无效的文件格式!</source>
        <translation>Invalid file format!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Main Buffer has save to File of %s.</source>
        <translation>Main buffer has been saved to the file %s.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>EEP Buffer has save to File of %s.</source>
        <translation>EEP buffer has been saved to the file %s.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Buffer has save to File of %s.</source>
        <translation>Read buffer has been saved to the file %s.</translation>
    </message>
    <message>
        <location filename="../src/core/images/opf.cpp" line="+144"/>
        <source>&gt; OPF File Basic Information :</source>
        <translation>&gt; OPF File Basic Information :</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>     Chip Name is :</source>
        <translation>     Chip Name is :</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>     Chip Data ChckSum : 0x%.4x.</source>
        <translation>     Chip Data Checksum : 0x%.4x.</translation>
    </message>
    <message>
        <location filename="../src/core/images/views.cpp" line="+106"/>
        <source>&gt; Actual Chip Data Size is 0x%x(%d)Bytes.</source>
        <translation>&gt; Actual Chip Data Size is 0x%x(%d)Bytes.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Actual Data ACC CheckSum = 0x%.4x</source>
        <translation>Actual Data ACC CheckSum = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Actual Data CRC CheckSum = 0x%.4x</source>
        <translation>Actual Data CRC CheckSum = 0x%.4x</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>芯片 ACC CheckSum = 0x%.4x</source>
        <translation>Chip ACC CheckSum = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片 CRC CheckSum = 0x%.4x</source>
        <translation>Chip CRC CheckSum = 0x%.4x</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件校验和：0x%.8x</source>
        <translation>File checksum: 0x%.8x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片校验和：0x%.8x</source>
        <translation>Chip checksum: 0x%.8x</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>芯片所有数据CRC16 CheckSum = 0x%.4x</source>
        <translation>Chip all data CRC16 CheckSum = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片所有数据ACC32 CheckSum = 0x%.8x</source>
        <translation>Chip all data ACC32 CheckSum = 0x%.8x</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>EEP Data AccChkSum  = 0x%.4x</source>
        <translation>EEP Data AccChkSum  = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>EEP Data CRC Sum   = 0x%.4x</source>
        <translation>EEP Data CRC Sum   = 0x%.4x</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Chip Option Set is : </source>
        <translation>Chip Option Set is : </translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Read Chip ACC CheckSum = 0x%.4x</source>
        <translation>Read Chip ACC CheckSum = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Chip CRC CheckSum = 0x%.4x</source>
        <translation>Read Chip CRC CheckSum = 0x%.4x</translation>
    </message>
</context>
<context>
    <name>core/jobs</name>
    <message>
        <location filename="../src/core/jobs/encrypted_download.cpp" line="+50"/>
        <source>Download EEP Data ......</source>
        <translation>Download EEP Data ......</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Start Data Download ......</source>
        <translation>Start Data Download ......</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The package is bound to programmer &quot;%s&quot; (&quot;%s&quot;), and this unit holds &quot;%s&quot; (&quot;%s&quot;). Write the package&apos;s name and description into the unit (--run set-programmer, or &quot;烧写器配置&quot; in the window), or make the package for the unit&apos;s name.</source>
        <translation>The package is bound to programmer &quot;%s&quot; (&quot;%s&quot;), and this unit holds &quot;%s&quot; (&quot;%s&quot;). Write the package&apos;s name and description into the unit (--run set-programmer, or &quot;Programmer Setup&quot; in the window), or make the package for the unit&apos;s name.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The package is bound to programmer &quot;%s&quot; (&quot;%s&quot;), and this unit holds another name (--run query-programmer shows it). Write the package&apos;s name and description into the unit (--run set-programmer, or &quot;烧写器配置&quot; in the window), or make the package for the unit&apos;s name.</source>
        <translation>The package is bound to programmer &quot;%s&quot; (&quot;%s&quot;), and this unit holds another name (--run query-programmer shows it). Write the package&apos;s name and description into the unit (--run set-programmer, or &quot;Programmer Setup&quot; in the window), or make the package for the unit&apos;s name.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Download Main Memory Data ......</source>
        <translation>Download Main Memory Data ......</translation>
    </message>
    <message>
        <location line="+26"/>
        <location filename="../src/core/jobs/projects.cpp" line="+65"/>
        <source>请选择并确认芯片型号！</source>
        <translation>Please select and confirm the chip type!</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../src/core/jobs/projects.cpp" line="+1"/>
        <source>请加载目标文件！</source>
        <translation>Please load the object file!</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/programmers.cpp" line="+87"/>
        <source>请连接好烧写器！</source>
        <translation>Please connect the programmer!</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>确定删除该编程器名称？</source>
        <translation>Delete this programmer name?</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>烧写器信息写入操作成功！</source>
        <translation>Programmer information written!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>编程器名称&quot;%s&quot;已存在，请确认！</source>
        <translation>Programmer name &quot;%s&quot; already exists, please check!</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>烧写器名称：%s，说明：%s</source>
        <translation>Programmer name: %s, description: %s</translation>
    </message>
    <message>
        <location line="+24"/>
        <location line="+5"/>
        <source>清输入有效的Password！</source>
        <translation>Please enter a valid password!</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>两次输入的数据不相同，请重新输入！</source>
        <translation>The two entries differ, please enter them again!</translation>
    </message>
    <message>
        <location line="+6"/>
        <location filename="../src/core/jobs/records.cpp" line="+209"/>
        <source>请输入有效的编程器编号信息！</source>
        <translation>Please enter valid programmer information!</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Programmer &quot;%s&quot; has reached the package version 65535, which a unit cannot count: no further package can be bound to it.</source>
        <translation>Programmer &quot;%s&quot; has reached the package version 65535, which a unit cannot count: no further package can be bound to it.</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/projects.cpp" line="-17"/>
        <source>未选择芯片型号！</source>
        <translation>No chip type selected!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>未加载目标文件！</source>
        <translation>No object file loaded!</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Created Project File : </source>
        <translation>Created Project File : </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>请设置最大烧写数量！</source>
        <translation>Please set the maximum programming count!</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Created Encrypted File : </source>
        <translation>Created Encrypted File : </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Load Tarvex ECF file of &quot;%s&quot; at </source>
        <translation>Load Tarvex ECF file of &quot;%s&quot; at </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load Tarvex Project file of &quot;%s&quot; at </source>
        <translation>Load Tarvex Project file of &quot;%s&quot; at </translation>
    </message>
    <message>
        <location line="+53"/>
        <location line="+1"/>
        <source>Main Flash Data has been corrupted!</source>
        <translation>Main Flash Data has been corrupted!</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>File of %s is not found!</source>
        <translation>File of %s is not found!</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The firmware upgrade of this unit failed: the project is not downloaded to it!</source>
        <translation>The firmware upgrade of this unit failed: the project is not downloaded to it!</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/records.cpp" line="-69"/>
        <source>Cannot open file &quot;</source>
        <translation>Cannot open file &quot;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>系统记录文件格式错误！</source>
        <translation>System record file format error!</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The record file &quot;%s&quot; holds %d line(s) it cannot take as records (the first is line %d): it is not rewritten unless the list changes, and then it is kept beside it as &quot;%s.bad&quot;.</source>
        <translation>The record file &quot;%s&quot; holds %d line(s) it cannot take as records (the first is line %d): it is not rewritten unless the list changes, and then it is kept beside it as &quot;%s.bad&quot;.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The record file &quot;%s&quot; is longer than %d bytes and was read only in part: it is not rewritten unless the list changes, and then it is kept beside it as &quot;%s.bad&quot;.</source>
        <translation>The record file &quot;%s&quot; is longer than %d bytes and was read only in part: it is not rewritten unless the list changes, and then it is kept beside it as &quot;%s.bad&quot;.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The record file &quot;%s&quot; was not read whole: it is kept as &quot;%s&quot;, and the file is written anew from the list.</source>
        <translation>The record file &quot;%s&quot; was not read whole: it is kept as &quot;%s&quot;, and the file is written anew from the list.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>编程器名称和说明只能使用ASCII字符！</source>
        <translation>The programmer name and description may use ASCII characters only!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编程器名称和说明不能含有控制字符！</source>
        <translation>The programmer name and description may not contain control characters!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器名称最多16个字符，说明最多48个字符！</source>
        <translation>The programmer name is at most 16 characters, the description at most 48!</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/container.h" line="+64"/>
        <source>Project File Open Success!</source>
        <translation>Project File Open Success!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not Valid Tarvex Project File!</source>
        <translation>Not Valid Tarvex Project File!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Project File Data Has Been Corrupted!</source>
        <translation>Project File Data Has Been Corrupted!</translation>
    </message>
</context>
<context>
    <name>core/link</name>
    <message>
        <location filename="../src/core/link/commands.cpp" line="+234"/>
        <source>Start Data Download ......</source>
        <translation>Start Data Download ......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Download Main Memory Data ......</source>
        <translation>Download Main Memory Data ......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Download EEP Data ......</source>
        <translation>Download EEP Data ......</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Do Chip blank checking......</source>
        <translation>Do Chip blank checking......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Do Chip Erasing......</source>
        <translation>Do Chip Erasing......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Starting Data programming......</source>
        <translation>Starting Data programming......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Write chip EEP Data ......</source>
        <translation>Write chip EEP Data ......</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Write chip OTP Data ......</source>
        <translation>Write chip OTP Data ......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Write Chip User/Option Block data......</source>
        <translation>Write Chip User/Option Block data......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Do Chip data verification......</source>
        <translation>Do Chip data verification......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Do Chip EEP Data verification......</source>
        <translation>Do Chip EEP Data verification......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Main Flash......</source>
        <translation>Read Chip Main Flash......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip EEP Data......</source>
        <translation>Read Chip EEP Data......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Customer Block......</source>
        <translation>Read Chip Customer Block......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Product Block......</source>
        <translation>Read Chip Product Block......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Option Byte......</source>
        <translation>Read Chip Option Byte......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Password/Row Line......</source>
        <translation>Read Chip Password/Row Line......</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Download Success!</source>
        <translation>Download Success!</translation>
    </message>
    <message>
        <location filename="../src/core/link/identify.cpp" line="-115"/>
        <source>Checking Device %d In %s............</source>
        <translation>Checking Device %d In %s............</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot open port %s.</source>
        <translation>Cannot open port %s.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>No unit answered on port %s!</source>
        <translation>No unit answered on port %s!</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The device search cut the command off: it has failed!</source>
        <translation>The device search cut the command off: it has failed!</translation>
    </message>
    <message>
        <location line="+52"/>
        <location line="+4"/>
        <source>找到设备：%s!</source>
        <translation>Device found: %s!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Firmware still older than </source>
        <translation>Firmware still older than </translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%s still waits for its firmware after the upgrade!</source>
        <translation>%s still waits for its firmware after the upgrade!</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>未找到设备!</source>
        <translation>No device found!</translation>
    </message>
    <message>
        <location filename="../src/core/link/replies.cpp" line="+56"/>
        <source>Current Chip is blank!</source>
        <translation>Current Chip is blank!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Chip is Protected!</source>
        <translation>Chip is Protected!</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Chip is not blank!</source>
        <translation>Chip is not blank!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> Mian Flash &amp; Data EEP Are not Blank!</source>
        <translation> Main Flash &amp; Data EEP Are not Blank!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> Mian Flash is not blank, Data EEP is Blank!</source>
        <translation> Main Flash is not blank, Data EEP is Blank!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> Mian Flash is Blank, Data EEP is not blank!</source>
        <translation> Main Flash is Blank, Data EEP is not blank!</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Main Flash Verify Success!</source>
        <translation>Main Flash Verify Success!</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>EEP Buffer Address 0x%.4x = 0x%.2x, Chip = 0x%.2x</source>
        <translation>EEP Buffer Address 0x%.4x = 0x%.2x, Chip = 0x%.2x</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>EEP Data verify success!</source>
        <translation>EEP Data verify success!</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>-----Show Read Chip Customer Block Data-----</source>
        <translation>-----Show Read Chip Customer Block Data-----</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>-------Show Chip Product Block Data --------</source>
        <translation>-------Show Chip Product Block Data --------</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>-------Show Chip Option Block Data --------</source>
        <translation>-------Show Chip Option Block Data --------</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>--------Show Read Chip Option Byte ---------</source>
        <translation>--------Show Read Chip Option Byte ---------</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&gt; Option Line : </source>
        <translation>&gt; Option Line : </translation>
    </message>
    <message>
        <location line="+10"/>
        <source>----- Show Chip Password/Row Line Data -----</source>
        <translation>----- Show Chip Password/Row Line Data -----</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&gt; Password Data : </source>
        <translation>&gt; Password Data : </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&gt; Row Line Data 0 : </source>
        <translation>&gt; Row Line Data 0 : </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&gt; Row Line Data 1 : </source>
        <translation>&gt; Row Line Data 1 : </translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&gt; Read Address Memory Data below: </source>
        <translation>&gt; Read Address Memory Data below: </translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Chip has been erased!</source>
        <translation>Chip has been erased!</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Programming Success!</source>
        <translation>Programming Success!</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>EEP Data write success!</source>
        <translation>EEP Data write success!</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Chip Config Setting write success!</source>
        <translation>Chip Config Setting write success!</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Data has been read out!</source>
        <translation>Data has been read out!</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Read Out EEP Data Success!</source>
        <translation>Read Out EEP Data Success!</translation>
    </message>
</context>
<context>
    <name>core/maint</name>
    <message>
        <location filename="../src/core/maint/firmware.cpp" line="+56"/>
        <source>Firmware file &quot;%s&quot; refused: %s</source>
        <translation>Firmware file &quot;%s&quot; refused: %s</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>its signature is wrong!</source>
        <translation>its signature is wrong!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it is shorter than its header!</source>
        <translation>it is shorter than its header!</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>it is shorter than its payload!</source>
        <translation>it is shorter than its payload!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>its sum is wrong!</source>
        <translation>its sum is wrong!</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its ImageEnd 0x%.4x gives %d blocks, the image holds %d!</source>
        <translation>its ImageEnd 0x%.4x gives %d blocks, the image holds %d!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>its ImageEnd 0x%.4x gives %d blocks of %d bytes, its payload holds %d bytes!</source>
        <translation>its ImageEnd 0x%.4x gives %d blocks of %d bytes, its payload holds %d bytes!</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its version text is not &quot;V&quot; followed by printable characters!</source>
        <translation>its version text is not &quot;V&quot; followed by printable characters!</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>开始升级编程器固件......</source>
        <translation>Starting the programmer firmware upgrade......</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Firmware 1 Upgrade Completed!</source>
        <translation>Firmware 1 Upgrade Completed!</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Firmware 1 Upgrade Failed! %d of %d blocks not accepted, the first (block %d): </source>
        <translation>Firmware 1 Upgrade Failed! %d of %d blocks not accepted, the first (block %d): </translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Firmware 1 Upgrade Failed! The device search cut it off at block %d of %d.</source>
        <translation>Firmware 1 Upgrade Failed! The device search cut it off at block %d of %d.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>No Device is Connected!</source>
        <translation>No Device is Connected!</translation>
    </message>
    <message>
        <location filename="../src/core/maint/flash_driver.cpp" line="+17"/>
        <source>Driver Data Check Error, File may be corrupted!</source>
        <translation>Driver Data Check Error, File may be corrupted!</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Error Chip or Driver not exists!</source>
        <translation>Wrong chip, or the driver does not exist!</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No Driver Has been Founded, Please Check!</source>
        <translation>No driver has been found, please check!</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File &quot;</source>
        <translation>File &quot;</translation>
    </message>
    <message>
        <source>%s and %d more</source>
        <translation>%s and %d more</translation>
    </message>
    <message>
        <source>its image has data in the fourth byte of a 4-byte group, which a unit is never sent, at offset %s!</source>
        <translation>its image has data in the fourth byte of a 4-byte group, which a unit is never sent, at offset %s!</translation>
    </message>
</context>
<context>
    <name>core/options</name>
    <message>
        <location filename="../src/core/options/bit_panel.h" line="+23"/>
        <source>警告：选择此设置芯片将不能再擦除和编程（OTP）!</source>
        <translation>Warning: with this setting the chip can no longer be erased or programmed (OTP)!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>用鼠标右键进行设定</source>
        <translation>Set with the right mouse button</translation>
    </message>
    <message>
        <location filename="../src/core/options/option_text.cpp" line="+39"/>
        <source>&gt; Option Set is </source>
        <translation>&gt; Option Set is </translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Please select the Chip first</source>
        <translation>Please select the Chip first</translation>
    </message>
</context>
<context>
    <name>core/settings</name>
    <message>
        <location filename="../src/core/settings/gather.cpp" line="+108"/>
        <source>Power-on delay %d ms is more than the units&apos; 16-bit field holds: 0xFFFF (655.35 ms) is sent.</source>
        <translation>Power-on delay %d ms is more than the units&apos; 16-bit field holds: 0xFFFF (655.35 ms) is sent.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Secure Code(Old): </source>
        <translation>Secure Code(Old): </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Secure Code(New): </source>
        <translation>Secure Code(New): </translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&gt; Control Setting(Hex): %.2x,%.2x,%.2x,%.2x,  </source>
        <translation>&gt; Control Setting(Hex): %.2x,%.2x,%.2x,%.2x,  </translation>
    </message>
    <message>
        <location line="+100"/>
        <source>SWE Interface is Used!</source>
        <translation>SWE Interface is Used!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>JTAG Interface is Used!</source>
        <translation>JTAG Interface is Used!</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&gt;---------Show Chip Customer Block Data---------</source>
        <translation>&gt;---------Show Chip Customer Block Data---------</translation>
    </message>
</context>
<context>
    <name>file dialog</name>
    <message>
        <location filename="../src/gui/file_dialogs.cpp" line="+14"/>
        <source>All Files (*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Binary Files (*.Bin,*.opf)</source>
        <translation>All Binary Files (*.Bin,*.opf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Intel Hex Files (*.Hex)</source>
        <translation>All Intel Hex Files (*.Hex)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Motorola Hex Files(*.S19,*.Sxx)</source>
        <translation>All Motorola Hex Files (*.S19,*.Sxx)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Hex/Binary Files (*.Hex,*.S1*,*.Bin,*.opf)</source>
        <translation>All Hex/Binary Files (*.Hex,*.S1*,*.Bin,*.opf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Binary Files(*.BIN)</source>
        <translation>All Binary Files (*.BIN)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Hexdecial Files(*.HEX)</source>
        <translation>All Hexadecimal Files (*.HEX)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Motorola Hex Files(*.S19,*.S28,*.S37)</source>
        <translation>All Motorola Hex Files (*.S19,*.S28,*.S37)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vevezere Project File(*.ptv)</source>
        <translation>Vevezere Project File (*.ptv)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vevezere Project Files(*.ptv)</source>
        <translation>Vevezere Project Files (*.ptv)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All FIles(*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tarvex ECF File(*.ecf)</source>
        <translation>Tarvex ECF File (*.ecf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tarvex Encrypted Files(*.ecf)</source>
        <translation>Tarvex Encrypted Files (*.ecf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Files(*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Log Files(*.Log,*.Txt)</source>
        <translation>All Log Files (*.Log,*.Txt)</translation>
    </message>
</context>
<context>
    <name>quilor::RecordsDialog</name>
    <message>
        <location filename="../src/gui/records_dialog.cpp" line="+55"/>
        <source>Result Records</source>
        <translation>Result Records</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK</source>
        <comment>yield table: chips that passed</comment>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NG</source>
        <comment>yield table: chips that failed</comment>
        <translation>NG</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Yield</source>
        <translation>Yield</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+4"/>
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Job (chip)</source>
        <translation>Job (chip)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Time (UTC)</source>
        <translation>Time (UTC)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ch</source>
        <translation>Ch</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Job</source>
        <translation>Job</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Serial</source>
        <translation>Serial</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This session only</source>
        <translation>This session only</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Yield per unit</source>
        <translation>Yield per unit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Yield per job</source>
        <translation>Yield per job</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Last %1 results</source>
        <translation>Last %1 results</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Records file: %1  (yield counts automatic runs, program commands and the units&apos; own reports)</source>
        <translation>Records file: %1  (yield counts automatic runs, program commands and the units&apos; own reports)</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>%1 result record(s) written to %2.</source>
        <translation>%1 result record(s) written to %2.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Export Result Records</source>
        <translation>Export Result Records</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
</context>
<context>
    <name>quilor::TAboutForm</name>
    <message>
        <location filename="../src/gui/about_dialog.cpp" line="+21"/>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Release date: %1</source>
        <translation>Release date: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Quilor200SH programmer family</source>
        <translation>Quilor200SH programmer family</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bench controller for up to ten units on serial ports</source>
        <translation>Bench controller for up to ten units on serial ports</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quilor::TBitPanelForm</name>
    <message>
        <location filename="../src/gui/bit_panel_dialog.cpp" line="+44"/>
        <source>%1 Option Byte Setting</source>
        <translation>%1 Option Byte Setting</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>RDP</source>
        <translation>RDP</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quilor::TCHipSelectForm</name>
    <message>
        <location filename="../src/gui/chip_select_dialog.cpp" line="+17"/>
        <source>SHxx Chip Selection Dialog</source>
        <translation>SHxx Chip Selection Dialog</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Chip Series Select:   </source>
        <translation>Chip Series Select:   </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Type Select:   </source>
        <translation>Chip Type Select:   </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Selected: </source>
        <translation>Chip Selected: </translation>
    </message>
    <message>
        <location line="+7"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quilor::TConfigSNForm</name>
    <message>
        <location filename="../src/gui/fill_data_dialog.cpp" line="+61"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quilor::TFormPSW</name>
    <message>
        <location filename="../src/gui/programmer_dialogs.cpp" line="+162"/>
        <source>Password Dialog</source>
        <translation>Password Dialog</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>使能烧写器名称匹配</source>
        <translation>Enable programmer name matching</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>编程器</source>
        <translation>Programmer</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>只更新程序数据不清除计数</source>
        <translation>Update the program data only, keep the count</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>编程器名称：</source>
        <translation>Programmer name:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>版本：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器说明：</source>
        <translation>Programmer description:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Password：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Confirm：</source>
        <translation>Confirm:</translation>
    </message>
</context>
<context>
    <name>quilor::TLogCfgForm</name>
    <message>
        <location filename="../src/gui/log_config_dialog.cpp" line="+35"/>
        <source>Config Log File.</source>
        <translation>Log File Settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成Logog文件</source>
        <translation>Create a log file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Log文件生成方式</source>
        <translation>How the log file is made</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>系统自动生成Logo文件</source>
        <translation>Log file named by the system</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>客户指定Log文件</source>
        <translation>Log file named by the user</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>客户Log文件配置</source>
        <translation>User log file settings</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>生成新的文件</source>
        <translation>Create a new file</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>覆盖原文件</source>
        <translation>Replace the file</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>追加到原文件尾部</source>
        <translation>Append to the file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指定Log文件名：       </source>
        <translation>Log file name:       </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Open</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>quilor::TOptionSetForm</name>
    <message>
        <location filename="../src/gui/option_dialog.cpp" line="+23"/>
        <source>Option Setup for </source>
        <translation>Option Setup for </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Option Setup for </source>
        <translation>Chip Option Setup for </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Option set for </source>
        <translation>Chip Option Set for </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Option sewt for </source>
        <translation>Chip Option Set for </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Option Data Setup for </source>
        <translation>Option Data Setup for </translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Option %1: </source>
        <translation>Option %1: </translation>
    </message>
    <message>
        <location line="+13"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quilor::TOtpSecuSetForm</name>
    <message>
        <location filename="../src/gui/security_dialog.cpp" line="+100"/>
        <source>OTP Security Set Dialog</source>
        <translation>OTP Security Set Dialog</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加密芯片</source>
        <translation>Encrypt chip</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Row Line Data (4-7):  </source>
        <translation>Row Line Data (4-7):  </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Row Line Data (8-15):  </source>
        <translation>Row Line Data (8-15):  </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quilor::TPrgSetFormX</name>
    <message>
        <location filename="../src/gui/programmer_dialogs.cpp" line="-141"/>
        <source>编程器配置 </source>
        <translation>Programmer Setup </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器信息</source>
        <translation>Programmer information</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>写到编程器</source>
        <translation>Write to programmer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>读取当前编程器信息</source>
        <translation>Read the programmer information</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>名称或编号(最多16个字符数字）</source>
        <translation>Name or number (up to 16 characters)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>备注与说明（最多48个字符数字）</source>
        <translation>Remarks and description (up to 48 characters)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>编程器记录</source>
        <translation>Programmer records</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>删除该记录</source>
        <translation>Delete this record</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器名称：</source>
        <translation>Programmer name:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>版本：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器说明：</source>
        <translation>Programmer description:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>清除信息显示</source>
        <translation>Clear the messages</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quilor::TQL200SHxForm</name>
    <message>
        <location filename="../src/core/jobs/projects.h" line="+16"/>
        <source>Save to Quilor200xx Project File</source>
        <translation>Save to Quilor200xx Project File</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window.cpp" line="+39"/>
        <source>Quilor200SH</source>
        <translation>Quilor200SH</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Quilor200SHX Flash MCU 编程器</source>
        <translation>Quilor200SHX Flash MCU Programmer</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Chip Setting</source>
        <translation>Chip Setting</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Main Flash</source>
        <translation>Main Flash</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>EEP Data</source>
        <translation>EEP Data</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Customer Block</source>
        <translation>Customer Block</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Data</source>
        <translation>Read Data</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Quilor200SH Flash Programmer for SHxx Chips</source>
        <translation>Quilor200SH Flash Programmer for SHxx Chips</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_boxes.cpp" line="+94"/>
        <location filename="../src/gui/main_window_dialogs.cpp" line="+36"/>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../src/gui/main_window_dialogs.cpp" line="+1"/>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_dialogs.cpp" line="+144"/>
        <source>Result records are not kept in this run.</source>
        <translation>Result records are not kept in this run.</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_memo.cpp" line="+38"/>
        <source>Clear Information</source>
        <translation>Clear Information</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy to Clipboards</source>
        <translation>Copy to Clipboard</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_menus.cpp" line="+31"/>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Load Mian Data Form File</source>
        <translation>&amp;Load Main Data From File</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Save Main Flash to File</source>
        <translation>&amp;Save Main Flash to File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Read Chip Data to File</source>
        <translation>Save Read Chip Data to File</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Load EEP Data From File</source>
        <translation>Load EEP Data From File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save EEP Data to File</source>
        <translation>Save EEP Data to File</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Show Customer Information</source>
        <translation>Show Customer Information</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save as Project File</source>
        <translation>Save as Project File</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Load Form Project File</source>
        <translation>Load From Project File</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Log Settings...</source>
        <translation>Log Settings...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Result Records...</source>
        <translation>Result Records...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Command</source>
        <translation>&amp;Command</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Download</source>
        <translation>&amp;Download</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Blank Check</source>
        <translation>&amp;Blank Check</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Erase Chip</source>
        <translation>&amp;Erase Chip</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Programming</source>
        <translation>&amp;Programming</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Verification</source>
        <translation>&amp;Verification</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Auto Program</source>
        <translation>&amp;Auto Program</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read Product Block</source>
        <translation>Read Product Block</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read Customer Block</source>
        <translation>Read Customer Block</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Read Option Bytes</source>
        <translation>Read Option Bytes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Password/Row Lines</source>
        <translation>Read Password/Row Lines</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Read Chip Memory</source>
        <translation>Read Chip Memory</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read EEP Data</source>
        <translation>Read EEP Data</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Read Address Memory</source>
        <translation>Read Address Memory</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do Programmer Reset</source>
        <translation>Do Programmer Reset</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do Firmware Upgrade</source>
        <translation>Do Firmware Upgrade</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>远程加密</source>
        <translation>Remote Encryption</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>加密下载</source>
        <translation>Encrypted Download</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>烧写器配置</source>
        <translation>Programmer Setup</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成加密文件</source>
        <translation>Create Encrypted File</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加载加密文件</source>
        <translation>Load Encrypted File</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Design texts (default)</source>
        <translation>Design texts (default)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Simplified Chinese</source>
        <translation>Simplified Chinese</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The language is kept in the program folder and shown from the next start.</source>
        <translation>The language is kept in the program folder and shown from the next start.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The language could not be kept in the program folder.</source>
        <translation>The language could not be kept in the program folder.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Exit Application</source>
        <translation>Exit Application</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;加载</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Load Object File</source>
        <translation>Load Object File</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>打开工程</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Save Main Flash to File</source>
        <translation>Save Main Flash to File</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Download all data and setting to programmer&apos;s Memory.</source>
        <translation>Download all data and settings to the programmer&apos;s memory.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Do Blank Check, erasing, programming,verification and program Lock Bit.</source>
        <translation>Do blank check, erasing, programming, verification and program the lock bits.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>查空</source>
        <translation>Blank</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Blank check the MCU Flash</source>
        <translation>Blank check the MCU Flash</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>擦除</source>
        <translation>Erase</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Erase the Chip and Unlock Dubug Access if Locked.</source>
        <translation>Erase the chip and unlock debug access if locked.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程</source>
        <translation>Program</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Programming the current data to Target MCU</source>
        <translation>Programming the current data to Target MCU</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>校验</source>
        <translation>Verify</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Verify the data by read from MCU chip.</source>
        <translation>Verify the data by reading it from the chip.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>写用户数据</source>
        <translation>Write User Data</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Programming Proitection</source>
        <translation>Programming Protection</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_settings.cpp" line="+42"/>
        <source>芯片设置</source>
        <translation>Chip Settings</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>选择芯片</source>
        <translation>Select Chip</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Option：</source>
        <translation>Option:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Option Set</source>
        <translation>Option Set</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Security Bits</source>
        <translation>Security Bits</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> 接口电平 </source>
        <translation> Interface Voltage </translation>
    </message>
    <message>
        <location line="+21"/>
        <source>烧写接口： </source>
        <translation>Programming interface: </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>烧写功能配置</source>
        <translation>Programming Functions</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>ID/SN/OTP设置 </source>
        <translation>ID/SN/OTP Settings </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>烧写器参数设置</source>
        <translation>Programmer Settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>安全码设置</source>
        <translation>Secure Code</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>通讯设置</source>
        <translation>Communication</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>选择设备：</source>
        <translation>Device:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>查找并连接设备</source>
        <translation>Find and Connect Devices</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>添加序列号功能</source>
        <translation>Add serial number</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>序列号只存储于Flash区域！</source>
        <translation>The serial number is stored in Flash only!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>序列号十进制显示</source>
        <translation>Serial number in decimal</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>防串货码：  </source>
        <translation>Anti-diversion code:  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Operation number:  </source>
        <translation>Operation number:  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OTP 块配置:   </source>
        <translation>OTP block configuration:   </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>0 0 : 16KB/1 Block</source>
        <translation>0 0 : 16KB/1 Block</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>0 1 : 8KB/2 Blocks</source>
        <translation>0 1 : 8KB/2 Blocks</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>1 0 : 4KB/3 Blocks</source>
        <translation>1 0 : 4KB/3 Blocks</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>1 1 : 4KB/3 Blocks</source>
        <translation>1 1 : 4KB/3 Blocks</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>数据填充</source>
        <translation>Fill Data</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>序列号初值：</source>
        <translation>Serial number start:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>序列号增量：</source>
        <translation>Serial number step:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Customer IDs：</source>
        <translation>Customer IDs:</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>低速SWCLK</source>
        <translation>Slow SWCLK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编程完成后启动芯片  </source>
        <translation>Start the chip after programming  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编程完成后输出电源</source>
        <translation>Keep power on after programming</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>高电平复位</source>
        <translation>Reset active high</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MASS Erase</source>
        <translation>Mass Erase</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>擦除Customer Block</source>
        <translation>Erase Customer Block</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>烧写EEP</source>
        <translation>Program EEP</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用已烧写块</source>
        <translation>Use programmed blocks</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写CustBlock前重置JTAG</source>
        <translation>Reset JTAG before customer block</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>自动检测芯片（Auto IC Detection） </source>
        <translation>Auto IC detection </translation>
    </message>
    <message>
        <location line="+15"/>
        <source>数据写入等待时间 ：        </source>
        <translation>Data write wait time:        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>本次烧写数量限制：</source>
        <translation>Count limit:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>启动延时(ms)： </source>
        <translation>Start delay (ms): </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>拿开芯片延时(ms)：  </source>
        <translation>Removal delay (ms):  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>上电延时(ms)：  </source>
        <translation>Power-on delay (ms):  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>TCK速度：  </source>
        <translation>TCK speed:  </translation>
    </message>
    <message>
        <location line="+48"/>
        <source>旧安全码：  </source>
        <translation>Old secure code:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新安全码：  </source>
        <translation>New secure code:  </translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_views.cpp" line="+48"/>
        <source>Save Read out to File</source>
        <translation>Save Read Out to File</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Load Data From File</source>
        <translation>Load Data From File</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save Data To File</source>
        <translation>Save Data To File</translation>
    </message>
</context>
<context>
    <name>quilor::TSecurityForm</name>
    <message>
        <location filename="../src/core/options/security.h" line="+24"/>
        <source>Ultra Security Control Bit 0(US0)</source>
        <translation>Ultra Security Control Bit 0(US0)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ultra Security Control Bit 1(US1)</source>
        <translation>Ultra Security Control Bit 1(US1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSP Security Control Bit 0</source>
        <translation>SSP Security Control Bit 0</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSP Security Control Bit 1</source>
        <translation>SSP Security Control Bit 1</translation>
    </message>
    <message>
        <location filename="../src/gui/security_dialog.cpp" line="-84"/>
        <source>Security Set Dialog</source>
        <translation>Security Set Dialog</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quilor::TSetAddressForm</name>
    <message>
        <location filename="../src/gui/address_dialog.cpp" line="+19"/>
        <source>Specify Read Address</source>
        <translation>Specify Read Address</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置需要读取的首地址：  </source>
        <translation>Start address to read:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置需要读取的数据长度：  </source>
        <translation>Length to read:  </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>records</name>
    <message>
        <location filename="../src/platform/record_store.cpp" line="+77"/>
        <source>it is read-only</source>
        <translation>it is read-only</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it is locked by another program</source>
        <translation>it is locked by another program</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is damaged (not a readable SQLite database)</source>
        <translation>it is damaged (not a readable SQLite database)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it cannot be opened or created</source>
        <translation>it cannot be opened or created</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>The records file &quot;%1&quot; cannot be used: %2</source>
        <translation>The records file &quot;%1&quot; cannot be used: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Qt&apos;s SQLite driver is missing (Debian package libqt6sql6-sqlite)</source>
        <translation>Qt&apos;s SQLite driver is missing (Debian package libqt6sql6-sqlite)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There is no records file &quot;%1&quot;</source>
        <translation>There is no records file &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>it was written by a newer program (schema version %1; this program knows up to %2)</source>
        <translation>it was written by a newer program (schema version %1; this program knows up to %2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it holds no records of this program&apos;s schema</source>
        <translation>it holds no records of this program&apos;s schema</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>%1. Results are shown and logged but not recorded.</source>
        <translation>%1. Results are shown and logged but not recorded.</translation>
    </message>
</context>
<context>
    <name>service</name>
    <message>
        <location filename="../src/service/bench_service.cpp" line="+222"/>
        <source>Cannot serve on %1:%2: %3</source>
        <translation>Cannot serve on %1:%2: %3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Serving the bench on %1 (API %1api/v1/, events %1api/v1/events, metrics %1metrics).</source>
        <translation>Serving the bench on %1 (API %1api/v1/, events %1api/v1/events, metrics %1metrics).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Serving the bench on %1 (API %1api/v1/, events %1api/v1/events, metrics %1metrics; every request needs the token).</source>
        <translation>Serving the bench on %1 (API %1api/v1/, events %1api/v1/events, metrics %1metrics; every request needs the token).</translation>
    </message>
    <message>
        <location filename="../src/service/service_settings.cpp" line="+19"/>
        <source>--serve needs [ADDR:]PORT, not &apos;%1&apos;</source>
        <translation>--serve needs [ADDR:]PORT, not &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>--serve: write an IPv6 address in brackets ([::1]:8080), not &apos;%1&apos;</source>
        <translation>--serve: write an IPv6 address in brackets ([::1]:8080), not &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>--serve needs a port from 0 to 65535, not &apos;%1&apos;</source>
        <translation>--serve needs a port from 0 to 65535, not &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--serve needs a numeric address (127.0.0.1, 0.0.0.0, [::1]), not &apos;%1&apos;</source>
        <translation>--serve needs a numeric address (127.0.0.1, 0.0.0.0, [::1]), not &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>Cannot open file &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The token in &quot;%1&quot; is shorter than 16 characters.</source>
        <translation>The token in &quot;%1&quot; is shorter than 16 characters.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The token in &quot;%1&quot; holds characters other than visible ASCII.</source>
        <translation>The token in &quot;%1&quot; holds characters other than visible ASCII.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The token file &quot;%1&quot; can be read or written by other users: make it its owner&apos;s alone (chmod 600).</source>
        <translation>The token file &quot;%1&quot; can be read or written by other users: make it its owner&apos;s alone (chmod 600).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--serve on %1 answers other machines: it needs --serve-token-file FILE (a bearer token of at least 16 characters)</source>
        <translation>--serve on %1 answers other machines: it needs --serve-token-file FILE (a bearer token of at least 16 characters)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--serve-job-dir: &quot;%1&quot; is not a folder</source>
        <translation>--serve-job-dir: &quot;%1&quot; is not a folder</translation>
    </message>
</context>
</TS>

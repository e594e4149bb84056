<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>command line</name>
    <message>
        <location filename="../src/platform/command_line.cpp" line="+128"/>
        <source>Quilor200SHX Flash Programmer for SHxx Chips</source>
        <translation>Quilor200SHX SHxx 芯片 Flash 编程器</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Run without a window; memo lines go to standard output.</source>
        <translation>不打开窗口运行；信息行输出到标准输出。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Program folder (port list, logs, drivers and firmware; see Folders below).</source>
        <translation>程序文件夹（串口列表、日志、驱动和固件；见下文“Folders”）。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Command to run once the units are found: %1. monitor shows the units&apos; own reports until interrupted. Without --run the console ends after --chip, --set, --load and --save.</source>
        <translation>找到编程器后执行的命令：%1。monitor 显示编程器自身的报告，直到被中断。没有 --run 时，控制台在 --chip、--set、--load 和 --save 之后结束。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Seconds to wait for the units to answer (default 5).</source>
        <translation>等待编程器应答的秒数（默认 5）。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Object file to load into the main image.</source>
        <translation>加载到主数据区的目标文件。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write the main image to FILE (format by extension).</source>
        <translation>将主数据区写入文件 FILE（格式由扩展名决定）。</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Target chip name (--show-chips lists them).</source>
        <translation>目标芯片名称（--show-chips 列出可选芯片）。</translation>
    </message>
    <message>
        <location line="-98"/>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>无法打开文件&quot;%1&quot;。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>清输入有效的Password！</source>
        <translation>请输入有效的密码！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The password is at most 16 characters.</source>
        <translation>密码最多 16 个字符。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Warning: the password file &quot;%1&quot; can be read by other users; keep it readable by its owner alone (chmod 600).</source>
        <translation>警告：密码文件&quot;%1&quot;可被其他用户读取；请只让其所有者可读（chmod 600）。</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>--project and --package cannot be combined</source>
        <translation>--project 与 --package 不能同用</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--project and --package take the place of --chip and --load</source>
        <translation>--project 和 --package 取代 --chip 和 --load，不能与之同用</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>a project to download unattended is taken as it is: it goes without --run, --chip, --load, --project, --package, --set, --option, --security and the save options</source>
        <translation>无人值守下载的工程按原样使用：不可与 --run、--chip、--load、--project、--package、--set、--option、--security 及各保存选项同用</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>only a project and OFF follow the options</source>
        <translation>选项之后只能跟一个工程文件和 OFF</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--save-package needs --programmer and --password-file</source>
        <translation>--save-package 需要 --programmer 和 --password-file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--run set-programmer needs --programmer and --description</source>
        <translation>--run set-programmer 需要 --programmer 和 --description</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--description goes with --run set-programmer</source>
        <translation>--description 只能与 --run set-programmer 同用</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--save-read goes with a read command: --run %1</source>
        <translation>--save-read 只能与读命令同用：--run %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--force goes with --run upgrade</source>
        <translation>--force 只能与 --run upgrade 同用</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--serve-token-file and --serve-job-dir go with --serve</source>
        <translation>--serve-token-file 和 --serve-job-dir 只能与 --serve 同用</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--serve --headless serves until it is interrupted: the service starts the commands (no --run, no project to download unattended)</source>
        <translation>--serve --headless 一直提供服务直到被中断：命令由服务启动（不可带 --run，也不可带无人值守下载的工程）</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>unknown dialog &apos;%1&apos; for --dialog</source>
        <translation>--dialog 不认识的对话框 &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>List the chips --chip takes, by series, and end.</source>
        <translation>按系列列出 --chip 可用的芯片，然后结束。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>With --run read-...: write what the read command read back to FILE (format by extension; option bytes, product block and password/row lines as the bytes the unit sent).</source>
        <translation>配合 --run read-...：将读命令读回的内容写入文件 FILE（格式由扩展名决定；选项字节、产品块和密码/行数据按编程器发来的字节写出）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Set an operation setting by its control name.</source>
        <translation>按控件名称设置一项操作参数。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set an option field of the chip&apos;s option dialog by its name and binary code.</source>
        <translation>按名称和二进制代码设置芯片选项对话框中的一个选项字段。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Set a protection or security value: S8CP2=1, US0=1, SSP1=1, RDP=1, WRP0=0x0F, ENCRYPT=1, ROW1=&quot;..&quot;.</source>
        <translation>设置保护或安全值：S8CP2=1, US0=1, SSP1=1, RDP=1, WRP0=0x0F, ENCRYPT=1, ROW1=&quot;..&quot;。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Print the chip&apos;s option fields with their choices, the bytes they give and the security values.</source>
        <translation>打印芯片的选项字段及其可选值、对应的字节和安全值。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Write ConfigQlg.ini in the program folder naming the attached FTDI and Silicon Labs USB serial adapters by their USB paths (/dev/serial/by-path), so that every channel keeps its hub socket; shows what it wrote and ends.</source>
        <translation>在程序文件夹中写入 ConfigQlg.ini，按 USB 路径（/dev/serial/by-path）列出已连接的 FTDI 和 Silicon Labs USB 串口适配器，使每个通道固定对应集线器的插口；显示写入的内容后结束。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Answer Yes/OK to the prompts (default: Abort; a load answered Abort ends with status 2); allows RDP=2.</source>
        <translation>对提示回答“是/确定”（默认：中止；回答中止的加载以状态 2 结束）；允许 RDP=2。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save a picture of the main window to FILE and quit.</source>
        <translation>将主窗口的图片保存到文件 FILE 后退出。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Data page the window shows for --screenshot: chip, main, eep, customer, read; or option, security: the picture is of the dialog &quot;Option Set&quot; or &quot;Security Bits&quot; opens.</source>
        <translation>--screenshot 时窗口显示的数据页：chip、main、eep、customer、read；或 option、security：图片为“选项设置”或“安全位”打开的对话框。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Project file to load instead of --chip and --load.</source>
        <translation>代替 --chip 和 --load 加载的工程文件。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encrypted package to load instead of --chip and --load.</source>
        <translation>代替 --chip 和 --load 加载的加密文件包。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save the job as a project file.</source>
        <translation>将作业保存为工程文件。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save the job as an encrypted package bound to --programmer.</source>
        <translation>将作业保存为绑定到 --programmer 的加密文件包。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Programmer name: the unit a package is bound to, or the name set-programmer writes.</source>
        <translation>编程器名称：加密文件包绑定的编程器，或 set-programmer 写入的名称。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Programmer description set-programmer writes.</source>
        <translation>set-programmer 写入的编程器说明。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File whose first line is the package password.</source>
        <translation>第一行为加密文件包密码的文件。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The package keeps the programmer&apos;s version (the units keep their count).</source>
        <translation>加密文件包保留编程器的版本（编程器保留其计数）。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>With --run upgrade on the console: upgrade every unit, also one whose firmware is not older than the firmware file&apos;s (without it such units are left alone).</source>
        <translation>在控制台上配合 --run upgrade：升级每台编程器，固件不比固件文件旧的也升级（不加此项时这些编程器保持不变）。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Dialog the --screenshot picture shows: setup, password, records.</source>
        <translation>--screenshot 图片显示的对话框：setup、password、records。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The bench&apos;s name in the result records (default: Records.ini&apos;s Station, else the host name).</source>
        <translation>结果记录中的工位名称（默认：Records.ini 中的 Station，否则为主机名）。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Send the result records to a PostgreSQL server: &quot;host=H port=P dbname=D user=U&quot; (a password is better kept in Records.ini or ~/.pgpass than on the command line).</source>
        <translation>将结果记录发送到 PostgreSQL 服务器：&quot;host=H port=P dbname=D user=U&quot;（密码最好保存在 Records.ini 或 ~/.pgpass 中，而不是命令行上）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Write the result records of the program folder to FILE.csv and end.</source>
        <translation>将程序文件夹中的结果记录写入 FILE.csv 后结束。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>With --export-records: only the results from DATE on (UTC, 2025-02-14 or 2025-02-14T08:00:00).</source>
        <translation>与 --export-records 一起使用：只导出自 DATE 起的结果（UTC，2025-02-14 或 2025-02-14T08:00:00）。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Serve the bench over HTTP (API under /api/v1/, event stream, /metrics, the bench board at /) on PORT of 127.0.0.1, or of ADDR; with the window or --headless (which then serves until interrupted).</source>
        <translation>通过 HTTP 提供烧写台服务（/api/v1/ 下的 API、事件流、/metrics、/ 处的烧写台面板），监听 127.0.0.1 或 ADDR 的端口 PORT；可与窗口或 --headless 同用（此时服务一直运行到被中断）。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File whose first line is the bearer token every request must carry (needed for any address but loopback).</source>
        <translation>文件，其第一行是每个请求必须携带的持有者令牌（监听回环地址以外的地址时必需）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Folder of the jobs the service may load by path (besides the program folder).</source>
        <translation>服务可按路径加载的作业所在文件夹（程序文件夹之外）。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Language of the texts: design (the design&apos;s own texts, the default), en (English) or zh (Simplified Chinese); without it the choice kept in the program folder (the window&apos;s Help menu), else the locale (LC_ALL, LC_MESSAGES or LANG: en*, zh*).</source>
        <translation>文字的语言：design（原设计文字，默认）、en（英文）或 zh（简体中文）；未给出时使用程序文件夹中保存的选择（窗口的帮助菜单），否则按区域设置（LC_ALL、LC_MESSAGES 或 LANG：en*、zh*）。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Project file (*.ptv) to download to every unit once all units of the port list have answered (unattended download; no other job option goes with it).</source>
        <translation>端口列表中的所有编程器都应答后，下载到每台编程器的工程文件（*.ptv）（无人值守下载；不可与其他作业选项同用）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>After the project: write ResDW.Txt (&quot;Download Success&quot;) into the program folder when every unit has the job, and close.</source>
        <translation>配合工程文件：每台编程器都收到作业后，在程序文件夹中写入 ResDW.Txt（&quot;Download Success&quot;），然后关闭。</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Chips by series (--chip NAME):</source>
        <translation>按系列列出的芯片（--chip NAME）：</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>--since goes with --export-records</source>
        <translation>--since 只能与 --export-records 同用</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--since needs a date such as 2025-02-14 or 2025-02-14T08:00:00, not &apos;%1&apos;</source>
        <translation>--since 需要形如 2025-02-14 或 2025-02-14T08:00:00 的日期，而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>unknown language &apos;%1&apos; for --lang (design, en or zh)</source>
        <translation>--lang 的语言“%1”无效（design、en 或 zh）</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>--wait needs a number of seconds</source>
        <translation>--wait 需要一个秒数</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>unknown page &apos;%1&apos; for --page</source>
        <translation>--page 不认识的页面 &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>unknown command &apos;%1&apos; for --run</source>
        <translation>--run 不认识的命令 &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>console</name>
    <message>
        <location filename="../src/app/headless.cpp" line="+52"/>
        <source>Nothing to do: give --run CMD (--run monitor watches the units&apos; own reports until interrupted), --chip, --load, --save, --project, --package, --show-options or a project file to download.</source>
        <translation>没有要做的事：请给出 --run CMD（--run monitor 监视编程器自身的报告直到被中断）、--chip、--load、--save、--project、--package、--show-options 或要下载的工程文件。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>File of %1 is not found!</source>
        <translation>文件 %1 没有找到！</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>--show-options needs a chip (--chip NAME; --show-chips lists the chips).</source>
        <translation>--show-options 需要指定芯片（--chip NAME；--show-chips 列出可选芯片）。</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Monitor ended: OK %1, NG %2.</source>
        <translation>监视结束：成功 %1，失败 %2。</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+110"/>
        <source>Download completed on every unit.</source>
        <translation>所有编程器均已下载完成。</translation>
    </message>
    <message>
        <location line="-89"/>
        <location line="+12"/>
        <source>Not every configured unit answered.</source>
        <translation>并非所有配置的编程器都有应答。</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All units found.</source>
        <translation>已找到所有编程器。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No unit answered.</source>
        <translation>没有编程器应答。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Watching %1 unit(s) for their own reports; interrupt (Ctrl+C) to end.</source>
        <translation>正在监视 %1 台编程器的报告；按 Ctrl+C 中断以结束。</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Command completed on every unit.</source>
        <translation>所有编程器均已完成命令。</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Command failed on at least one unit.</source>
        <translation>至少一台编程器的命令失败。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The project was not downloaded.</source>
        <translation>工程未下载。</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Download completed on every unit, but %1 could not be written.</source>
        <translation>所有编程器均已下载完成，但无法写入 %1。</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The download failed on at least one unit.</source>
        <translation>至少一台编程器下载失败。</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Every unit already runs firmware not older than the file&apos;s: none was upgraded (--force upgrades them anyway).</source>
        <translation>每台编程器运行的固件都不比固件文件旧：没有升级任何编程器（加 --force 则照样升级）。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The command started on no unit.</source>
        <translation>命令没有在任何编程器上启动。</translation>
    </message>
    <message>
        <source>--run upgrade needs a firmware file %1 the program takes; nothing was upgraded.</source>
        <translation>--run upgrade 需要一个程序接受的固件文件 %1；没有升级任何编程器。</translation>
    </message>
    <message>
        <source>Every unit runs firmware not older than the file&apos;s: the search upgraded %1 unit(s) (%2), this command none (--force upgrades them anyway).</source>
        <translation>每台编程器运行的固件都不比固件文件旧：搜索时升级了 %1 台编程器（%2），本命令没有升级（加 --force 则照样升级）。</translation>
    </message>
</context>
<context>
    <name>core errors</name>
    <message>
        <location filename="../src/platform/translations.cpp" line="+149"/>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>无法打开文件&quot;%1&quot;。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot create file &quot;%1&quot;.</source>
        <translation>无法创建文件&quot;%1&quot;。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write error on file &quot;%1&quot;.</source>
        <translation>写文件&quot;%1&quot;出错。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot keep the record file &quot;%1&quot; as &quot;%2&quot;.</source>
        <translation>无法将记录文件&quot;%1&quot;保留为&quot;%2&quot;。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; 不是有效的整数值</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Line %1 Data Error : %2.</source>
        <translation>第 %1 行数据错误：%2。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please enter a chip name!</source>
        <translation>请输入芯片名称！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The chip name %1 is longer than 16 characters!</source>
        <translation>芯片名称 %1 超过 16 个字符！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The chip name %1 may hold only A to Z, 0 to 9 and the placeholder x!</source>
        <translation>芯片名称 %1 只能含有 A 到 Z、0 到 9 和占位符 x！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The series Other Chips has no chip %1!</source>
        <translation>&quot;Other Chips&quot;系列中没有芯片 %1！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The memory of chip %1 does not fit the program&apos;s images!</source>
        <translation>芯片 %1 的存储器超出了程序的数据区！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--option, --security and --show-options need a chip (--chip NAME; --show-chips lists the chips).</source>
        <translation>--option、--security 和 --show-options 需要指定芯片（--chip NAME；--show-chips 列出可选芯片）。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad option &quot;%1&quot;: expected NAME=CODE.</source>
        <translation>选项&quot;%1&quot;有误：应为 NAME=CODE。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad security value &quot;%1&quot;: expected KEY=VALUE.</source>
        <translation>安全设置&quot;%1&quot;有误：应为 KEY=VALUE。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Code &quot;%1&quot; does not fit %2 of %3: give one of %4.</source>
        <translation>代码&quot;%1&quot;不适用于 %3 的 %2：请给出 %4 之一。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Code &quot;%1&quot; does not fit %2 of %3: give %4 or %5.</source>
        <translation>代码&quot;%1&quot;不适用于 %3 的 %2：请给出 %4 或 %5。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown option field &quot;%1&quot; for %2; its fields: %3.</source>
        <translation>%2 没有选项字段&quot;%1&quot;；它的字段：%3。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has no security key &quot;%2&quot;; its keys: %3.</source>
        <translation>%1 没有安全设置键&quot;%2&quot;；它的键：%3。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 holds at most %2 characters; &quot;%3&quot; has %4.</source>
        <translation>%1 最多 %2 个字符；&quot;%3&quot;有 %4 个。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad value &quot;%1&quot; for RDP: give the level 0, 1 or 2.</source>
        <translation>RDP 的值&quot;%1&quot;有误：请给出级别 0、1 或 2。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad value &quot;%1&quot; for %2: give a byte (0 to 255, or 0x00 to 0xFF).</source>
        <translation>%2 的值&quot;%1&quot;有误：请给出一个字节（0 到 255，或 0x00 到 0xFF）。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bad value &quot;%1&quot; for %2: give 0 or 1.</source>
        <translation>%2 的值&quot;%1&quot;有误：请给出 0 或 1。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has no option dialog; set its option word as text (--set EditOption=0x...).</source>
        <translation>%1 没有选项对话框；请以文本设置其选项字（--set EditOption=0x...）。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 has no option dialog.</source>
        <translation>%1 没有选项对话框。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Bad setting &quot;%1&quot;: %2</source>
        <translation>设置&quot;%1&quot;有误：%2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>expected KEY=VALUE</source>
        <translation>应为 KEY=VALUE</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>unknown setting &apos;%1&apos;</source>
        <translation>不认识的设置 &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a check state (use 1 or 0)</source>
        <translation>&apos;%1&apos; 不是勾选状态（请用 1 或 0）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is outside %2..%3 for the chosen chip</source>
        <translation>&apos;%1&apos; 超出所选芯片的范围 %2..%3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is outside %2..%3</source>
        <translation>&apos;%1&apos; 超出范围 %2..%3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not one of the items</source>
        <translation>&apos;%1&apos; 不是可选项之一</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is longer than %2 characters</source>
        <translation>&apos;%1&apos; 超过 %2 个字符</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&apos;%1&apos; is not a secure-code byte (at most two hexadecimal digits)</source>
        <translation>&apos;%1&apos; 不是安全码字节（最多两位十六进制数字）</translation>
    </message>
</context>
<context>
    <name>core/app</name>
    <message>
        <location filename="../src/core/app/batch.cpp" line="+76"/>
        <source>Intel HEX</source>
        <translation>Intel HEX 格式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motorola S-records</source>
        <translation>Motorola S 记录格式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>binary</source>
        <translation>二进制格式</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Saved %s, 0x%llX to 0x%llX (%lld bytes), to %s as %s.</source>
        <translation>已保存%s，0x%llX 到 0x%llX（%lld 字节），保存到 %s，格式为%s。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Unknown chip &quot;%s&quot;.</source>
        <translation>不认识的芯片&quot;%s&quot;。</translation>
    </message>
    <message>
        <location line="+39"/>
        <location line="+27"/>
        <source>Cannot open file &quot;%s&quot;.</source>
        <translation>无法打开文件&quot;%s&quot;。</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>The load of %s was aborted at line %d: no command runs and nothing is saved.</source>
        <translation>%s 的加载在第 %d 行被中止：不执行任何命令，也不保存任何内容。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%d line(s) of %s had errors and were answered OK: the load went on with the lines after them.</source>
        <translation>%d 行（文件 %s）有错误，已回答“确定”：加载从其后的行继续。</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The package &quot;%s&quot; was not loaded.</source>
        <translation>加密包&quot;%s&quot;没有加载。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The project &quot;%s&quot; was not loaded.</source>
        <translation>工程&quot;%s&quot;没有加载。</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Load the data with --load FILE, or start from a project with --project FILE.</source>
        <translation>请用 --load FILE 加载数据，或用 --project FILE 从工程开始。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A package needs a count limit: give --set SpinEditNum=N with N from 1 to 999999999.</source>
        <translation>加密包需要计数上限：请给出 --set SpinEditNum=N，N 为 1 到 999999999。</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+29"/>
        <source>The package was not created.</source>
        <translation>加密包没有生成。</translation>
    </message>
    <message>
        <location line="-18"/>
        <source>The programmer &quot;%s&quot; is not listed in %s.</source>
        <translation>编程器&quot;%s&quot;不在 %s 中。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>A package is bound to a unit that holds its name: write the name into the units and into %s%s first with --run set-programmer --programmer %s --description TEXT, or bind the package to a listed programmer (%s).</source>
        <translation>加密包绑定到存有其名称的编程器：请先将名称写入编程器和 %s%s（--run set-programmer --programmer %s --description TEXT），或将加密包绑定到已列出的编程器（%s）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>none is listed yet</source>
        <translation>尚未列出任何编程器</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>the main image</source>
        <translation>主数据</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The project was not saved.</source>
        <translation>工程没有保存。</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>File checksum 0x%.8x, chip checksum 0x%.8x (ACC 0x%.4x, CRC 0x%.4x), all data CRC16 0x%.4x, ACC32 0x%.8x.</source>
        <translation>文件校验和 0x%.8x，芯片校验和 0x%.8x（ACC 0x%.4x，CRC 0x%.4x），所有数据 CRC16 0x%.4x，ACC32 0x%.8x。</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>%s runs firmware %s, not older than the file&apos;s %s: not upgraded (--force upgrades it anyway).</source>
        <translation>%s 运行的固件 %s 不比固件文件的 %s 旧：不升级（加 --force 则照样升级）。</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>There is no port to search: the port list %sConfigQlg.ini lists %s, which is not found (a port is named by its whole device path, DEV1=/dev/ttyUSB0, or as COMn). Write it again with the units&apos; adapters plugged in (quilor200 --write-port-list --app-dir %s).</source>
        <translation>没有可搜索的端口：端口列表 %sConfigQlg.ini 列出的 %s 找不到（端口要写出设备的完整路径，如 DEV1=/dev/ttyUSB0，或写作 COMn）。请在插好编程器的适配器后重新写入（quilor200 --write-port-list --app-dir %s）。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>There is no port to search: the port list %sConfigQlg.ini names none. Write it again with the units&apos; adapters plugged in (quilor200 --write-port-list --app-dir %s), or add a line DEV1=/dev/ttyUSB0 (one per unit) after [Connection].</source>
        <translation>没有可搜索的端口：端口列表 %sConfigQlg.ini 中一个端口也没有。请在插好编程器的适配器后重新写入（quilor200 --write-port-list --app-dir %s），或在 [Connection] 之后加一行 DEV1=/dev/ttyUSB0（每台编程器一行）。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>There is no port to search: %s holds no port list ConfigQlg.ini, and no FTDI or Silicon Labs USB serial adapter is attached. Plug in the units&apos; adapters, or write the port list with quilor200 --write-port-list --app-dir %s (by hand: [Connection], then DEV1=/dev/ttyUSB0, one line per unit).</source>
        <translation>没有可搜索的端口：%s 中没有端口列表 ConfigQlg.ini，也没有连接 FTDI 或 Silicon Labs 的 USB 串口适配器。请插好编程器的适配器，或用 quilor200 --write-port-list --app-dir %s 写入端口列表（手工写：[Connection]，然后 DEV1=/dev/ttyUSB0，每台编程器一行）。</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The port list %sConfigQlg.ini also lists %s, which is not found (a port is named by its whole device path, DEV1=/dev/ttyUSB0, or as COMn).</source>
        <translation>端口列表 %sConfigQlg.ini 还列出了 %s，找不到（端口要写出设备的完整路径，如 DEV1=/dev/ttyUSB0，或写作 COMn）。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%d unit(s) answered only as loaders (%s) waiting for firmware, and the program folder has no usable firmware file %s to give them. Put the firmware file made for these units there and search again (for simulated units: quilor-mkfirmware --demo %s).</source>
        <translation>%d 台编程器只以引导程序（%s）应答，正在等待固件，而程序文件夹中没有可用的固件文件 %s。请将为这些编程器制作的固件文件放到那里，然后重新搜索（模拟编程器：quilor-mkfirmware --demo %s）。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%d unit(s) answered only as loaders (%s) waiting for firmware: the firmware file %s did not start them. Put the firmware file made for these units there and search again (for simulated units: quilor-mkfirmware --demo %s).</source>
        <translation>%d 台编程器只以引导程序（%s）应答，正在等待固件：固件文件 %s 没能让它们启动。请将为这些编程器制作的固件文件放到那里，然后重新搜索（模拟编程器：quilor-mkfirmware --demo %s）。</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>what C1 read back (%s)</source>
        <translation>C1 读回的数据（%s）</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Nothing was read back by %s, so %s was not written.</source>
        <translation>%s 没有读回任何数据，因此没有写入 %s。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--save-read goes with a read command (--run read-...).</source>
        <translation>--save-read 只能与读命令同用（--run read-...）。</translation>
    </message>
    <message>
        <location line="-334"/>
        <location filename="../src/core/app/dispatch.cpp" line="+20"/>
        <source>请选择并确认芯片型号！</source>
        <translation>请选择并确认芯片型号！</translation>
    </message>
    <message>
        <location filename="../src/core/app/dispatch.cpp" line="+1"/>
        <source>请加载目标文件！</source>
        <translation>请加载目标文件！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请连接好设备！</source>
        <translation>请连接好设备！</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Start Auto-Programming......</source>
        <translation>开始自动编程......</translation>
    </message>
    <message>
        <location filename="../src/core/app/log_config.cpp" line="+52"/>
        <source>请输入有效的Log文件名称！</source>
        <translation>请输入有效的日志文件名称！</translation>
    </message>
    <message>
        <location line="+19"/>
        <location filename="../src/core/app/sequencing.cpp" line="+31"/>
        <location line="+1"/>
        <source>Cannot create file &quot;</source>
        <translation>无法创建文件 &quot;</translation>
    </message>
    <message>
        <location filename="../src/core/app/sequencing.cpp" line="+26"/>
        <source>命令执行操作超时！</source>
        <translation>命令执行操作超时！</translation>
    </message>
    <message>
        <location filename="../src/core/app/startup.cpp" line="+49"/>
        <source>The session log &quot;%s&quot; of an earlier run was never closed (the program was killed, or the machine stopped): it holds that run&apos;s memo lines.</source>
        <translation>上次运行的会话日志&quot;%s&quot;没有关闭（程序被强行结束，或机器停机）：其中有那次运行的信息显示行。</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Removed &quot;%s&quot;: a temporary file an earlier run left when it was ended while writing it.</source>
        <translation>已删除&quot;%s&quot;：这是上次运行在写入时被结束而留下的临时文件。</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Hello Quilor200SH User!-----</source>
        <translation>您好，Quilor200SH 用户！-----</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Program folder: %s (port list ConfigQlg.ini, flash drivers, firmware %s, GenLogX.cfg, ResDW.Txt, logs SHx_*.log and Log/).</source>
        <translation>程序文件夹：%s（串口列表 ConfigQlg.ini、Flash 驱动、固件 %s、GenLogX.cfg、ResDW.Txt、日志 SHx_*.log 和 Log/）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Program folder: %s (port list ConfigQlg.ini, GenLogX.cfg, ResDW.Txt, logs SHx_*.log and Log/; flash drivers and firmware %s looked for here first).</source>
        <translation>程序文件夹：%s（串口列表 ConfigQlg.ini、GenLogX.cfg、ResDW.Txt、日志 SHx_*.log 和 Log/；Flash 驱动和固件 %s 先在这里查找）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Installed data folder: %s (flash drivers and firmware %s not found in the program folder).</source>
        <translation>安装数据文件夹：%s（程序文件夹中没有的 Flash 驱动和固件 %s 从这里读取）。</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Without it the units keep the firmware they run and none is upgraded (nothing to do when they are up to date). To upgrade them, put their firmware file into %s (for simulated units: quilor-mkfirmware --demo %s).</source>
        <translation>没有它，编程器保持现有固件，不做升级（固件已是最新时无需处理）。要升级它们，请将其固件文件放入 %s（模拟编程器：quilor-mkfirmware --demo %s）。</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>File of &quot;%s&quot; not Found!</source>
        <translation>文件 &quot;%s&quot; 没有找到！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>文件&quot;%s&quot;没有找到，请确认！</source>
        <translation>文件&quot;%s&quot;没有找到，请确认！</translation>
    </message>
    <message>
        <location filename="../src/core/app/batch.h" line="+47"/>
        <source>Choose the chip with --chip NAME; --show-chips lists the chips by series.</source>
        <translation>请用 --chip NAME 选择芯片；--show-chips 按系列列出芯片。</translation>
    </message>
    <message>
        <location filename="../src/core/app/receive.cpp" line="+102"/>
        <source>Port %s lost (adapter unplugged or unit switched off): the command is ended!</source>
        <translation>端口 %s 丢失（适配器被拔出或编程器已关机）：命令已结束！</translation>
    </message>
    <message>
        <source>C%d: the upgrade failed, the unit&apos;s flash refused firmware block %d of %d (%s); the unit waits in its loader (%s). The firmware file is not at fault: upgrade it again (--run upgrade, or search again in the window).</source>
        <translation>C%d：升级失败，编程器的闪存拒绝了第 %d 块固件（共 %d 块）（%s）；编程器停在引导程序（%s）中等待固件。这不是固件文件的问题：请再升级一次（--run upgrade，或在窗口中重新搜索）。</translation>
    </message>
    <message>
        <source>C%d: the upgrade failed, the unit stopped answering at firmware block %d of %d. Check its cable and power, then upgrade it again (--run upgrade, or search again in the window).</source>
        <translation>C%d：升级失败，编程器在第 %d 块固件（共 %d 块）处停止应答。请检查它的连接线和电源，然后再升级一次（--run upgrade，或在窗口中重新搜索）。</translation>
    </message>
    <message>
        <source>C%d: the unit took every firmware block, but the search after the upgrade did not find it with firmware not older than %s: the firmware file %s is not made for this unit. Put the unit&apos;s own firmware file there and search again.</source>
        <translation>C%d：编程器接受了每一块固件，但升级后的搜索没有找到运行不旧于 %s 的固件的它：固件文件 %s 不是为这台编程器制作的。请将这台编程器自己的固件文件放到那里，然后重新搜索。</translation>
    </message>
</context>
<context>
    <name>core/bench</name>
    <message>
        <location filename="../src/core/app/startup.cpp" line="-42"/>
        <location filename="../src/core/bench/chip_view.h" line="+12"/>
        <source>请选择目标MCU的型号...</source>
        <translation>请选择目标芯片的型号...</translation>
    </message>
    <message>
        <location filename="../src/core/bench/bench.h" line="+204"/>
        <source>请选择通讯口......</source>
        <translation>请选择通讯口......</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device = ??????</source>
        <translation>设备 = ??????</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>文件校验和：</source>
        <translation>文件校验和：</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>芯片校验和：</source>
        <translation>芯片校验和：</translation>
    </message>
    <message>
        <location filename="../src/core/bench/images.h" line="+37"/>
        <source>Fill Data Wizard</source>
        <translation>数据填充向导</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据存储偏移地址：   </source>
        <translation>数据存储偏移地址：   </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>填充地址区域 </source>
        <translation>填充地址区域 </translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/core/images/fill_data.cpp" line="+59"/>
        <source>MainFalsh数据地址区</source>
        <translation>主存储区数据地址区</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../src/core/images/fill_data.cpp" line="+0"/>
        <source>Customer数据地址区</source>
        <translation>客户数据地址区</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>数据格式</source>
        <translation>数据格式</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>字符串数据</source>
        <translation>字符串数据</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>16进制数据</source>
        <translation>16进制数据</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../src/core/images/fill_data.cpp" line="-2"/>
        <source>数据内容(16进制格式以空格分隔）：   </source>
        <translation>数据内容(16进制格式以空格分隔）：   </translation>
    </message>
    <message>
        <location filename="../src/core/bench/status_log.cpp" line="+24"/>
        <location line="+1"/>
        <source>操作成功！</source>
        <translation>操作成功！</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>芯片没有响应！</source>
        <translation>芯片没有响应！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片已被写保护</source>
        <translation>芯片已被写保护</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片已被读保护</source>
        <translation>芯片已被读保护</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片未擦除！</source>
        <translation>芯片未擦除！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip has been locked!</source>
        <translation>芯片已被锁定！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据包错误！</source>
        <translation>数据包错误！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据包校验错误！</source>
        <translation>数据包校验错误！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>不认识的命令！</source>
        <translation>不认识的命令！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Flash Memory错误！</source>
        <translation>Flash 存储器错误！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写User Data 数据错误！</source>
        <translation>写用户数据错误！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>数据校验错误！</source>
        <translation>数据校验错误！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片校验和不正确！</source>
        <translation>芯片校验和不正确！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片类型不正确！</source>
        <translation>芯片类型不正确！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片厂家型号不正确！</source>
        <translation>芯片厂家型号不正确！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>命令执行超时</source>
        <translation>命令执行超时</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>命令执行错误</source>
        <translation>命令执行错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写序列号数据错误</source>
        <translation>写序列号数据错误</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写保护数据位错误！</source>
        <translation>写保护数据位错误！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Flash的大小与芯片不匹配</source>
        <translation>Flash 的大小与芯片不匹配</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>地址空间超出芯片范围！</source>
        <translation>地址空间超出芯片范围！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>初始化编程接口错误！</source>
        <translation>初始化编程接口错误！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口接收超时！</source>
        <translation>串口接收超时！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口同通讯错误！</source>
        <translation>串口通讯错误！</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>C%d : Initial Programming Interface ....</source>
        <translation>C%d：初始化编程接口....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Chip Blank Checking....</source>
        <translation>C%d：芯片查空....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Chip Erasing....</source>
        <translation>C%d：擦除芯片....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Main Flash Programming....</source>
        <translation>C%d：编程主 Flash....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Customer Data Programming....</source>
        <translation>C%d：编程客户数据....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do OTP Data Programming....</source>
        <translation>C%d：编程 OTP 数据....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do EEP Data Programming....</source>
        <translation>C%d：编程 EEP 数据....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Main Flash Verification....</source>
        <translation>C%d：校验主 Flash....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Customer Data Verification....</source>
        <translation>C%d：校验客户数据....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do OTP Data Verification....</source>
        <translation>C%d：校验 OTP 数据....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do EEP Data Verification....</source>
        <translation>C%d：校验 EEP 数据....</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C%d : Do Chip Option Byte Programming....</source>
        <translation>C%d：编程芯片选项字节....</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>操作失败！错误代码: 0x%.2x/%d</source>
        <translation>操作失败！错误代码: 0x%.2x/%d</translation>
    </message>
    <message>
        <location line="+28"/>
        <location line="+9"/>
        <source>C%d : Progrmming Completed : </source>
        <translation>C%d：编程完成：</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Successed !</source>
        <translation>成功！</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Failed : Error=0x%.2x!</source>
        <translation>失败：错误=0x%.2x！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>C%d : OK=%d, NG=%d.</source>
        <translation>C%d：成功=%d，失败=%d。</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Write Log File error: &quot;</source>
        <translation>写日志文件错误：&quot;</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The earlier log file is kept as &quot;</source>
        <translation>原日志文件保存为 &quot;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Write Log File error: &quot;%s&quot; (%s): the periodic log is tried again at every result. Programming goes on.</source>
        <translation>写日志文件错误：&quot;%s&quot;（%s）：每出一个结果都会再试写定期日志。烧写照常进行。</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The periodic log &quot;%s&quot; is written: the periodic logs go on.</source>
        <translation>定期日志&quot;%s&quot;已写入：定期日志继续进行。</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>&gt;---------- Total OK Number is : %d, NG is %d ----------</source>
        <translation>&gt;---------- 成功总数：%d，失败总数：%d ----------</translation>
    </message>
    <message>
        <location line="-56"/>
        <location line="+92"/>
        <source>Cannot create file &quot;</source>
        <translation>无法创建文件 &quot;</translation>
    </message>
    <message>
        <location line="-18"/>
        <source>Write Log File error!</source>
        <translation>写日志文件错误！</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Cannot keep the earlier log file &quot;</source>
        <translation>无法保留原日志文件 &quot;</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cannot append to file &quot;</source>
        <translation>无法追加到文件 &quot;</translation>
    </message>
    <message>
        <location filename="../src/core/images/fill_data.cpp" line="-1"/>
        <source>填充地址区域 ：   </source>
        <translation>填充地址区域 ：   </translation>
    </message>
    <message>
        <location line="+2"/>
        <source> SN地址区域 </source>
        <translation> 序列号地址区域 </translation>
    </message>
    <message>
        <location filename="../src/core/link/identify.cpp" line="+85"/>
        <source>Searching Devices............</source>
        <translation>正在查找设备............</translation>
    </message>
    <message>
        <location line="+117"/>
        <source>未找到设备！</source>
        <translation>未找到设备！</translation>
    </message>
    <message>
        <location filename="../src/core/link/port_list.cpp" line="+108"/>
        <source>无可用的串口</source>
        <translation>无可用的串口</translation>
    </message>
    <message>
        <location filename="../src/core/bench/session_log.cpp" line="+46"/>
        <source>The session log &quot;%s&quot; cannot be written (%s): the memo&apos;s lines wait in memory and are written once it can be. Programming goes on.</source>
        <translation>会话日志&quot;%s&quot;无法写入（%s）：信息显示的行暂存在内存中，能写入时再写入。烧写照常进行。</translation>
    </message>
    <message>
        <location line="+143"/>
        <source>less than %d MiB of the disk are free, and those are kept for the result records</source>
        <translation>磁盘剩余空间不足 %d MiB，留给结果记录</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The session log &quot;%s&quot; is written again.</source>
        <translation>会话日志&quot;%s&quot;又能写入了。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> %llu memo line(s) of the time between could not be kept and are not in it.</source>
        <translation>其间有 %llu 行信息未能保存，不在日志中。</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The session log &quot;%s&quot; was removed: the memo&apos;s lines go on in &quot;%s&quot;.</source>
        <translation>会话日志&quot;%s&quot;已被删除：信息显示的行继续写入&quot;%s&quot;。</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>The session&apos;s memo lines are kept in &quot;%s&quot;.</source>
        <translation>本次会话的信息显示行保存在&quot;%s&quot;中。</translation>
    </message>
</context>
<context>
    <name>core/chips</name>
    <message>
        <location filename="../src/core/chips/chip_selection.cpp" line="+127"/>
        <source>Chip of %s is Selected.</source>
        <translation>已选择芯片 %s。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片:ROM=%dBytes(%dKB),EEP=%dBytes.</source>
        <translation>芯片：ROM=%d 字节（%d KB），EEP=%d 字节。</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>目标芯片首地址 = 0x%.4x.</source>
        <translation>目标芯片首地址 = 0x%.4x.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>目标芯片尾地址 = 0x%.4x.</source>
        <translation>目标芯片尾地址 = 0x%.4x.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>16KB/1 Block.</source>
        <translation>16KB/1 块。</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>8KB/2 Blocks.</source>
        <translation>8KB/2 块。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>4KB/4 Blocks.</source>
        <translation>4KB/4 块。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&gt; Chip Block Configuration has been changed : </source>
        <translation>&gt; 芯片块配置已更改：</translation>
    </message>
</context>
<context>
    <name>core/images</name>
    <message>
        <location filename="../src/core/images/fill_data.cpp" line="+7"/>
        <source>请输入有效的填充数据!</source>
        <translation>请输入有效的填充数据!</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The fill data 0x%.8x..0x%.8x lies outside the main data 0x%.8x..0x%.8x!</source>
        <translation>填充数据 0x%.8x..0x%.8x 超出主数据区 0x%.8x..0x%.8x！</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The fill offset 0x%.8x lies outside the customer block 0x0000..0x%.4x!</source>
        <translation>填充偏移 0x%.8x 超出客户数据块 0x0000..0x%.4x！</translation>
    </message>
    <message>
        <location filename="../src/core/images/object_files.cpp" line="+107"/>
        <source>请选择并确认芯片型号！</source>
        <translation>请选择并确认芯片型号！</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Object File of %s is loaded.</source>
        <translation>已加载目标文件 %s。</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>目标文件首地址 = 0x%.4x.</source>
        <translation>目标文件首地址 = 0x%.4x.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>目标文件尾地址 = 0x%.4x.</source>
        <translation>目标文件尾地址 = 0x%.4x.</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>无效的文件格式!</source>
        <translation>无效的文件格式!</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Main Buffer has save to File of %s.</source>
        <translation>主数据区已保存到文件 %s。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>EEP Buffer has save to File of %s.</source>
        <translation>EEP 数据区已保存到文件 %s。</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Buffer has save to File of %s.</source>
        <translation>读出数据区已保存到文件 %s。</translation>
    </message>
    <message>
        <location filename="../src/core/images/opf.cpp" line="+144"/>
        <source>&gt; OPF File Basic Information :</source>
        <translation>&gt; OPF 文件基本信息：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>     Chip Name is :</source>
        <translation>     芯片名称：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>     Chip Data ChckSum : 0x%.4x.</source>
        <translation>     芯片数据校验和：0x%.4x。</translation>
    </message>
    <message>
        <location filename="../src/core/images/views.cpp" line="+106"/>
        <source>&gt; Actual Chip Data Size is 0x%x(%d)Bytes.</source>
        <translation>&gt; 实际芯片数据大小为 0x%x（%d）字节。</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Actual Data ACC CheckSum = 0x%.4x</source>
        <translation>实际数据 ACC 校验和 = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Actual Data CRC CheckSum = 0x%.4x</source>
        <translation>实际数据 CRC 校验和 = 0x%.4x</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>芯片 ACC CheckSum = 0x%.4x</source>
        <translation>芯片 ACC 校验和 = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片 CRC CheckSum = 0x%.4x</source>
        <translation>芯片 CRC 校验和 = 0x%.4x</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件校验和：0x%.8x</source>
        <translation>文件校验和：0x%.8x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片校验和：0x%.8x</source>
        <translation>芯片校验和：0x%.8x</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>芯片所有数据CRC16 CheckSum = 0x%.4x</source>
        <translation>芯片所有数据 CRC16 校验和 = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>芯片所有数据ACC32 CheckSum = 0x%.8x</source>
        <translation>芯片所有数据 ACC32 校验和 = 0x%.8x</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>EEP Data AccChkSum  = 0x%.4x</source>
        <translation>EEP 数据 ACC 校验和 = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>EEP Data CRC Sum   = 0x%.4x</source>
        <translation>EEP 数据 CRC 校验和 = 0x%.4x</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Chip Option Set is : </source>
        <translation>芯片选项设置：</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Read Chip ACC CheckSum = 0x%.4x</source>
        <translation>读出芯片 ACC 校验和 = 0x%.4x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Chip CRC CheckSum = 0x%.4x</source>
        <translation>读出芯片 CRC 校验和 = 0x%.4x</translation>
    </message>
</context>
<context>
    <name>core/jobs</name>
    <message>
        <location filename="../src/core/jobs/encrypted_download.cpp" line="+50"/>
        <source>Download EEP Data ......</source>
        <translation>下载 EEP 数据 ......</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Start Data Download ......</source>
        <translation>开始下载数据 ......</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The package is bound to programmer &quot;%s&quot; (&quot;%s&quot;), and this unit holds &quot;%s&quot; (&quot;%s&quot;). Write the package&apos;s name and description into the unit (--run set-programmer, or &quot;烧写器配置&quot; in the window), or make the package for the unit&apos;s name.</source>
        <translation>加密包绑定到编程器&quot;%s&quot;（&quot;%s&quot;），而这台编程器存有&quot;%s&quot;（&quot;%s&quot;）。请将加密包的名称和说明写入编程器（--run set-programmer，或窗口中的&quot;烧写器配置&quot;），或为这台编程器的名称制作加密包。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The package is bound to programmer &quot;%s&quot; (&quot;%s&quot;), and this unit holds another name (--run query-programmer shows it). Write the package&apos;s name and description into the unit (--run set-programmer, or &quot;烧写器配置&quot; in the window), or make the package for the unit&apos;s name.</source>
        <translation>加密包绑定到编程器&quot;%s&quot;（&quot;%s&quot;），而这台编程器存有另一个名称（--run query-programmer 可显示）。请将加密包的名称和说明写入编程器（--run set-programmer，或窗口中的&quot;烧写器配置&quot;），或为这台编程器的名称制作加密包。</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Download Main Memory Data ......</source>
        <translation>下载主存储区数据 ......</translation>
    </message>
    <message>
        <location line="+26"/>
        <location filename="../src/core/jobs/projects.cpp" line="+65"/>
        <source>请选择并确认芯片型号！</source>
        <translation>请选择并确认芯片型号！</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../src/core/jobs/projects.cpp" line="+1"/>
        <source>请加载目标文件！</source>
        <translation>请加载目标文件！</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/programmers.cpp" line="+87"/>
        <source>请连接好烧写器！</source>
        <translation>请连接好烧写器！</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>确定删除该编程器名称？</source>
        <translation>确定删除该编程器名称？</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>烧写器信息写入操作成功！</source>
        <translation>烧写器信息写入操作成功！</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>编程器名称&quot;%s&quot;已存在，请确认！</source>
        <translation>编程器名称&quot;%s&quot;已存在，请确认！</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>烧写器名称：%s，说明：%s</source>
        <translation>烧写器名称：%s，说明：%s</translation>
    </message>
    <message>
        <location line="+24"/>
        <location line="+5"/>
        <source>清输入有效的Password！</source>
        <translation>请输入有效的密码！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>两次输入的数据不相同，请重新输入！</source>
        <translation>两次输入的数据不相同，请重新输入！</translation>
    </message>
    <message>
        <location line="+6"/>
        <location filename="../src/core/jobs/records.cpp" line="+209"/>
        <source>请输入有效的编程器编号信息！</source>
        <translation>请输入有效的编程器编号信息！</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Programmer &quot;%s&quot; has reached the package version 65535, which a unit cannot count: no further package can be bound to it.</source>
        <translation>编程器“%s”的文件包版本已达 65535，编程器无法再计数：不能再绑定新的文件包。</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/projects.cpp" line="-17"/>
        <source>未选择芯片型号！</source>
        <translation>未选择芯片型号！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>未加载目标文件！</source>
        <translation>未加载目标文件！</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Created Project File : </source>
        <translation>已创建工程文件：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>请设置最大烧写数量！</source>
        <translation>请设置最大烧写数量！</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Created Encrypted File : </source>
        <translation>已生成加密文件：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Load Tarvex ECF file of &quot;%s&quot; at </source>
        <translation>加载 Tarvex 加密文件 &quot;%s&quot;，时间 </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load Tarvex Project file of &quot;%s&quot; at </source>
        <translation>加载 Tarvex 工程文件 &quot;%s&quot;，时间 </translation>
    </message>
    <message>
        <location line="+53"/>
        <location line="+1"/>
        <source>Main Flash Data has been corrupted!</source>
        <translation>主 Flash 数据已损坏！</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>File of %s is not found!</source>
        <translation>文件 %s 没有找到！</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The firmware upgrade of this unit failed: the project is not downloaded to it!</source>
        <translation>该编程器的固件升级失败：工程未下载到该编程器！</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/records.cpp" line="-69"/>
        <source>Cannot open file &quot;</source>
        <translation>无法打开文件 &quot;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>系统记录文件格式错误！</source>
        <translation>系统记录文件格式错误！</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The record file &quot;%s&quot; holds %d line(s) it cannot take as records (the first is line %d): it is not rewritten unless the list changes, and then it is kept beside it as &quot;%s.bad&quot;.</source>
        <translation>记录文件&quot;%s&quot;中有 %d 行无法作为记录读取（第一行是第 %d 行）：除非列表有变化，否则不会重写它，重写时旧文件保留在旁边，名为&quot;%s.bad&quot;。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The record file &quot;%s&quot; is longer than %d bytes and was read only in part: it is not rewritten unless the list changes, and then it is kept beside it as &quot;%s.bad&quot;.</source>
        <translation>记录文件&quot;%s&quot;超过 %d 字节，只读取了一部分：除非列表有变化，否则不会重写它，重写时旧文件保留在旁边，名为&quot;%s.bad&quot;。</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The record file &quot;%s&quot; was not read whole: it is kept as &quot;%s&quot;, and the file is written anew from the list.</source>
        <translation>记录文件&quot;%s&quot;没有完整读取：它保留为&quot;%s&quot;，并按列表重新写入该文件。</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>编程器名称和说明只能使用ASCII字符！</source>
        <translation>编程器名称和说明只能使用ASCII字符！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编程器名称和说明不能含有控制字符！</source>
        <translation>编程器名称和说明不能含有控制字符！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器名称最多16个字符，说明最多48个字符！</source>
        <translation>编程器名称最多16个字符，说明最多48个字符！</translation>
    </message>
    <message>
        <location filename="../src/core/jobs/container.h" line="+64"/>
        <source>Project File Open Success!</source>
        <translation>工程文件打开成功！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not Valid Tarvex Project File!</source>
        <translation>不是有效的 Tarvex 工程文件！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Project File Data Has Been Corrupted!</source>
        <translation>工程文件数据已损坏！</translation>
    </message>
</context>
<context>
    <name>core/link</name>
    <message>
        <location filename="../src/core/link/commands.cpp" line="+234"/>
        <source>Start Data Download ......</source>
        <translation>开始下载数据 ......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Download Main Memory Data ......</source>
        <translation>下载主存储区数据 ......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Download EEP Data ......</source>
        <translation>下载 EEP 数据 ......</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Do Chip blank checking......</source>
        <translation>芯片查空......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Do Chip Erasing......</source>
        <translation>擦除芯片......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Starting Data programming......</source>
        <translation>开始编程数据......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Write chip EEP Data ......</source>
        <translation>写芯片 EEP 数据 ......</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Write chip OTP Data ......</source>
        <translation>写芯片 OTP 数据 ......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Write Chip User/Option Block data......</source>
        <translation>写芯片用户/选项数据块......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Do Chip data verification......</source>
        <translation>校验芯片数据......</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Do Chip EEP Data verification......</source>
        <translation>校验芯片 EEP 数据......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Main Flash......</source>
        <translation>读芯片主 Flash......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip EEP Data......</source>
        <translation>读芯片 EEP 数据......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Customer Block......</source>
        <translation>读芯片客户数据块......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Product Block......</source>
        <translation>读芯片产品数据块......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Option Byte......</source>
        <translation>读芯片选项字节......</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Read Chip Password/Row Line......</source>
        <translation>读芯片密码/行线......</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Download Success!</source>
        <translation>下载成功！</translation>
    </message>
    <message>
        <location filename="../src/core/link/identify.cpp" line="-115"/>
        <source>Checking Device %d In %s............</source>
        <translation>正在检查设备 %d（%s）............</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot open port %s.</source>
        <translation>无法打开端口 %s。</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>No unit answered on port %s!</source>
        <translation>串口 %s 上没有编程器应答！</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The device search cut the command off: it has failed!</source>
        <translation>查找设备中断了该命令：命令失败！</translation>
    </message>
    <message>
        <location line="+52"/>
        <location line="+4"/>
        <source>找到设备：%s!</source>
        <translation>找到设备：%s!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Firmware still older than </source>
        <translation>固件版本仍低于 </translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%s still waits for its firmware after the upgrade!</source>
        <translation>%s 升级后仍在等待固件！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>未找到设备!</source>
        <translation>未找到设备!</translation>
    </message>
    <message>
        <location filename="../src/core/link/replies.cpp" line="+56"/>
        <source>Current Chip is blank!</source>
        <translation>当前芯片为空！</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Chip is Protected!</source>
        <translation>芯片已被保护！</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Chip is not blank!</source>
        <translation>芯片不是空白的！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> Mian Flash &amp; Data EEP Are not Blank!</source>
        <translation> 主 Flash 和数据 EEP 都不是空白的！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> Mian Flash is not blank, Data EEP is Blank!</source>
        <translation> 主 Flash 不是空白的，数据 EEP 是空白的！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> Mian Flash is Blank, Data EEP is not blank!</source>
        <translation> 主 Flash 是空白的，数据 EEP 不是空白的！</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Main Flash Verify Success!</source>
        <translation>主 Flash 校验成功！</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>EEP Buffer Address 0x%.4x = 0x%.2x, Chip = 0x%.2x</source>
        <translation>EEP 缓冲区地址 0x%.4x = 0x%.2x，芯片 = 0x%.2x</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>EEP Data verify success!</source>
        <translation>EEP 数据校验成功！</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>-----Show Read Chip Customer Block Data-----</source>
        <translation>-----显示读出的芯片客户数据块-----</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>-------Show Chip Product Block Data --------</source>
        <translation>-------显示芯片产品数据块--------</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>-------Show Chip Option Block Data --------</source>
        <translation>-------显示芯片选项数据块--------</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>--------Show Read Chip Option Byte ---------</source>
        <translation>--------显示读出的芯片选项字节---------</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&gt; Option Line : </source>
        <translation>&gt; 选项行：</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>----- Show Chip Password/Row Line Data -----</source>
        <translation>----- 显示芯片密码/行线数据 -----</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&gt; Password Data : </source>
        <translation>&gt; 密码数据：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&gt; Row Line Data 0 : </source>
        <translation>&gt; 行线数据 0：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&gt; Row Line Data 1 : </source>
        <translation>&gt; 行线数据 1：</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&gt; Read Address Memory Data below: </source>
        <translation>&gt; 读出的地址存储区数据如下：</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Chip has been erased!</source>
        <translation>芯片已擦除！</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Programming Success!</source>
        <translation>编程成功！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>EEP Data write success!</source>
        <translation>EEP 数据写入成功！</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Chip Config Setting write success!</source>
        <translation>芯片配置写入成功！</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Data has been read out!</source>
        <translation>数据已读出！</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Read Out EEP Data Success!</source>
        <translation>EEP 数据读出成功！</translation>
    </message>
</context>
<context>
    <name>core/maint</name>
    <message>
        <location filename="../src/core/maint/firmware.cpp" line="+56"/>
        <source>Firmware file &quot;%s&quot; refused: %s</source>
        <translation>固件文件&quot;%s&quot;被拒绝：%s</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>its signature is wrong!</source>
        <translation>其签名不正确！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it is shorter than its header!</source>
        <translation>它比其文件头还短！</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>it is shorter than its payload!</source>
        <translation>它比其有效数据还短！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>its sum is wrong!</source>
        <translation>其校验和不正确！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its ImageEnd 0x%.4x gives %d blocks, the image holds %d!</source>
        <translation>其 ImageEnd 0x%.4x 给出 %d 块，而映像最多容纳 %d 块！</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>its ImageEnd 0x%.4x gives %d blocks of %d bytes, its payload holds %d bytes!</source>
        <translation>其 ImageEnd 0x%.4x 给出 %d 块、每块 %d 字节，而其有效数据有 %d 字节！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its version text is not &quot;V&quot; followed by printable characters!</source>
        <translation>其版本文字不是&quot;V&quot;后跟可打印字符！</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>开始升级编程器固件......</source>
        <translation>开始升级编程器固件......</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Firmware 1 Upgrade Completed!</source>
        <translation>固件 1 升级完成！</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Firmware 1 Upgrade Failed! %d of %d blocks not accepted, the first (block %d): </source>
        <translation>固件 1 升级失败！%d 块（共 %d 块）未被接受，第一个（第 %d 块）：</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Firmware 1 Upgrade Failed! The device search cut it off at block %d of %d.</source>
        <translation>固件 1 升级失败！设备搜索在第 %d 块（共 %d 块）处将其中断。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>No Device is Connected!</source>
        <translation>没有连接设备！</translation>
    </message>
    <message>
        <location filename="../src/core/maint/flash_driver.cpp" line="+17"/>
        <source>Driver Data Check Error, File may be corrupted!</source>
        <translation>驱动数据校验错误，文件可能已损坏！</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Error Chip or Driver not exists!</source>
        <translation>芯片错误或驱动不存在！</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No Driver Has been Founded, Please Check!</source>
        <translation>没有找到驱动，请检查！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>File &quot;</source>
        <translation>文件 &quot;</translation>
    </message>
    <message>
        <source>%s and %d more</source>
        <translation>%s 等另外 %d 处</translation>
    </message>
    <message>
        <source>its image has data in the fourth byte of a 4-byte group, which a unit is never sent, at offset %s!</source>
        <translation>其映像在 4 字节组的第四个字节中有数据（该字节从不发送给编程器），位于偏移 %s！</translation>
    </message>
</context>
<context>
    <name>core/options</name>
    <message>
        <location filename="../src/core/options/bit_panel.h" line="+23"/>
        <source>警告：选择此设置芯片将不能再擦除和编程（OTP）!</source>
        <translation>警告：选择此设置芯片将不能再擦除和编程（OTP）!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>用鼠标右键进行设定</source>
        <translation>用鼠标右键进行设定</translation>
    </message>
    <message>
        <location filename="../src/core/options/option_text.cpp" line="+39"/>
        <source>&gt; Option Set is </source>
        <translation>&gt; 选项设置为 </translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Please select the Chip first</source>
        <translation>请先选择芯片</translation>
    </message>
</context>
<context>
    <name>core/settings</name>
    <message>
        <location filename="../src/core/settings/gather.cpp" line="+108"/>
        <source>Power-on delay %d ms is more than the units&apos; 16-bit field holds: 0xFFFF (655.35 ms) is sent.</source>
        <translation>上电延时 %d ms 超出编程器 16 位字段的范围：发送 0xFFFF（655.35 ms）。</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Secure Code(Old): </source>
        <translation>安全码（旧）：</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Secure Code(New): </source>
        <translation>安全码（新）：</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&gt; Control Setting(Hex): %.2x,%.2x,%.2x,%.2x,  </source>
        <translation>&gt; 控制设置（十六进制）：%.2x,%.2x,%.2x,%.2x,  </translation>
    </message>
    <message>
        <location line="+100"/>
        <source>SWE Interface is Used!</source>
        <translation>使用 SWE 接口！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>JTAG Interface is Used!</source>
        <translation>使用 JTAG 接口！</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>&gt;---------Show Chip Customer Block Data---------</source>
        <translation>&gt;---------显示芯片客户数据块---------</translation>
    </message>
</context>
<context>
    <name>file dialog</name>
    <message>
        <location filename="../src/gui/file_dialogs.cpp" line="+14"/>
        <source>All Files (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Binary Files (*.Bin,*.opf)</source>
        <translation>所有二进制文件 (*.Bin,*.opf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Intel Hex Files (*.Hex)</source>
        <translation>所有 Intel Hex 文件 (*.Hex)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Motorola Hex Files(*.S19,*.Sxx)</source>
        <translation>所有 Motorola Hex 文件 (*.S19,*.Sxx)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Hex/Binary Files (*.Hex,*.S1*,*.Bin,*.opf)</source>
        <translation>所有 Hex/二进制文件 (*.Hex,*.S1*,*.Bin,*.opf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Binary Files(*.BIN)</source>
        <translation>所有二进制文件 (*.BIN)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Hexdecial Files(*.HEX)</source>
        <translation>所有十六进制文件 (*.HEX)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Motorola Hex Files(*.S19,*.S28,*.S37)</source>
        <translation>所有 Motorola Hex 文件 (*.S19,*.S28,*.S37)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vevezere Project File(*.ptv)</source>
        <translation>Vevezere 工程文件 (*.ptv)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vevezere Project Files(*.ptv)</source>
        <translation>Vevezere 工程文件 (*.ptv)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All FIles(*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tarvex ECF File(*.ecf)</source>
        <translation>Tarvex ECF 文件 (*.ecf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tarvex Encrypted Files(*.ecf)</source>
        <translation>Tarvex 加密文件 (*.ecf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Files(*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All Log Files(*.Log,*.Txt)</source>
        <translation>所有日志文件 (*.Log,*.Txt)</translation>
    </message>
</context>
<context>
    <name>quilor::RecordsDialog</name>
    <message>
        <location filename="../src/gui/records_dialog.cpp" line="+55"/>
        <source>Result Records</source>
        <translation>结果记录</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK</source>
        <comment>yield table: chips that passed</comment>
        <translation>合格</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>NG</source>
        <comment>yield table: chips that failed</comment>
        <translation>不合格</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Yield</source>
        <translation>良率</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+4"/>
        <source>Unit</source>
        <translation>编程器</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Job (chip)</source>
        <translation>作业（芯片）</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Time (UTC)</source>
        <translation>时间（UTC）</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ch</source>
        <translation>通道</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Job</source>
        <translation>作业</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Serial</source>
        <translation>序列号</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This session only</source>
        <translation>仅本次运行</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Yield per unit</source>
        <translation>各编程器良率</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Yield per job</source>
        <translation>各作业良率</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Last %1 results</source>
        <translation>最近 %1 条结果</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export CSV...</source>
        <translation>导出 CSV...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Records file: %1  (yield counts automatic runs, program commands and the units&apos; own reports)</source>
        <translation>记录文件：%1（良率统计自动运行、编程命令和编程器自身的报告）</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>%1 result record(s) written to %2.</source>
        <translation>已将 %1 条结果记录写入 %2。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Export Result Records</source>
        <translation>导出结果记录</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
</context>
<context>
    <name>quilor::TAboutForm</name>
    <message>
        <location filename="../src/gui/about_dialog.cpp" line="+21"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Release date: %1</source>
        <translation>发布日期：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Quilor200SH programmer family</source>
        <translation>Quilor200SH 编程器系列</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bench controller for up to ten units on serial ports</source>
        <translation>通过串口控制最多十台编程器的工位控制程序</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>quilor::TBitPanelForm</name>
    <message>
        <location filename="../src/gui/bit_panel_dialog.cpp" line="+44"/>
        <source>%1 Option Byte Setting</source>
        <translation>%1 选项字节设置</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>RDP</source>
        <translation>读保护 (RDP)</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>quilor::TCHipSelectForm</name>
    <message>
        <location filename="../src/gui/chip_select_dialog.cpp" line="+17"/>
        <source>SHxx Chip Selection Dialog</source>
        <translation>SHxx 芯片选择</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Chip Series Select:   </source>
        <translation>芯片系列选择：   </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Type Select:   </source>
        <translation>芯片型号选择：   </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Selected: </source>
        <translation>已选芯片：</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quilor::TConfigSNForm</name>
    <message>
        <location filename="../src/gui/fill_data_dialog.cpp" line="+61"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quilor::TFormPSW</name>
    <message>
        <location filename="../src/gui/programmer_dialogs.cpp" line="+162"/>
        <source>Password Dialog</source>
        <translation>密码</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>使能烧写器名称匹配</source>
        <translation>使能烧写器名称匹配</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>编程器</source>
        <translation>编程器</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>只更新程序数据不清除计数</source>
        <translation>只更新程序数据不清除计数</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>编程器名称：</source>
        <translation>编程器名称：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>版本：</source>
        <translation>版本：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器说明：</source>
        <translation>编程器说明：</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Password：</source>
        <translation>密码：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Confirm：</source>
        <translation>确认：</translation>
    </message>
</context>
<context>
    <name>quilor::TLogCfgForm</name>
    <message>
        <location filename="../src/gui/log_config_dialog.cpp" line="+35"/>
        <source>Config Log File.</source>
        <translation>日志文件设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成Logog文件</source>
        <translation>生成日志文件</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Log文件生成方式</source>
        <translation>日志文件生成方式</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>系统自动生成Logo文件</source>
        <translation>系统自动生成日志文件</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>客户指定Log文件</source>
        <translation>客户指定日志文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>客户Log文件配置</source>
        <translation>客户日志文件配置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>生成新的文件</source>
        <translation>生成新的文件</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>覆盖原文件</source>
        <translation>覆盖原文件</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>追加到原文件尾部</source>
        <translation>追加到原文件尾部</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>指定Log文件名：       </source>
        <translation>指定日志文件名：       </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>浏览</source>
        <translation>浏览</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>quilor::TOptionSetForm</name>
    <message>
        <location filename="../src/gui/option_dialog.cpp" line="+23"/>
        <source>Option Setup for </source>
        <translation>选项设置 - </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Option Setup for </source>
        <translation>芯片选项设置 - </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Option set for </source>
        <translation>芯片选项设置 - </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chip Option sewt for </source>
        <translation>芯片选项设置 - </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Option Data Setup for </source>
        <translation>选项数据设置 - </translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Option %1: </source>
        <translation>选项 %1：</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quilor::TOtpSecuSetForm</name>
    <message>
        <location filename="../src/gui/security_dialog.cpp" line="+100"/>
        <source>OTP Security Set Dialog</source>
        <translation>OTP 安全设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加密芯片</source>
        <translation>加密芯片</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Row Line Data (4-7):  </source>
        <translation>行线数据 (4-7)：  </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Row Line Data (8-15):  </source>
        <translation>行线数据 (8-15)：  </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>quilor::TPrgSetFormX</name>
    <message>
        <location filename="../src/gui/programmer_dialogs.cpp" line="-141"/>
        <source>编程器配置 </source>
        <translation>编程器配置 </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器信息</source>
        <translation>编程器信息</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>写到编程器</source>
        <translation>写到编程器</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>读取当前编程器信息</source>
        <translation>读取当前编程器信息</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>名称或编号(最多16个字符数字）</source>
        <translation>名称或编号(最多16个字符数字）</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>备注与说明（最多48个字符数字）</source>
        <translation>备注与说明（最多48个字符数字）</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>编程器记录</source>
        <translation>编程器记录</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>删除该记录</source>
        <translation>删除该记录</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器名称：</source>
        <translation>编程器名称：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>版本：</source>
        <translation>版本：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程器说明：</source>
        <translation>编程器说明：</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>清除信息显示</source>
        <translation>清除信息显示</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>quilor::TQL200SHxForm</name>
    <message>
        <location filename="../src/core/jobs/projects.h" line="+16"/>
        <source>Save to Quilor200xx Project File</source>
        <translation>保存为 Quilor200xx 工程文件</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window.cpp" line="+39"/>
        <source>Quilor200SH</source>
        <translation>Quilor200SH</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Quilor200SHX Flash MCU 编程器</source>
        <translation>Quilor200SHX Flash MCU 编程器</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Chip Setting</source>
        <translation>芯片设置</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Main Flash</source>
        <translation>主 Flash</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>EEP Data</source>
        <translation>EEP 数据</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Customer Block</source>
        <translation>客户数据块</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Data</source>
        <translation>读出数据</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Quilor200SH Flash Programmer for SHxx Chips</source>
        <translation>Quilor200SH SHxx 芯片 Flash 编程器</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_boxes.cpp" line="+94"/>
        <location filename="../src/gui/main_window_dialogs.cpp" line="+36"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../src/gui/main_window_dialogs.cpp" line="+1"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_dialogs.cpp" line="+144"/>
        <source>Result records are not kept in this run.</source>
        <translation>本次运行不保存结果记录。</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_memo.cpp" line="+38"/>
        <source>Clear Information</source>
        <translation>清除信息</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy to Clipboards</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_menus.cpp" line="+31"/>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Load Mian Data Form File</source>
        <translation>从文件加载主数据(&amp;L)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Save Main Flash to File</source>
        <translation>保存主 Flash 到文件(&amp;S)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Read Chip Data to File</source>
        <translation>保存读出的芯片数据到文件</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Load EEP Data From File</source>
        <translation>从文件加载 EEP 数据</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save EEP Data to File</source>
        <translation>保存 EEP 数据到文件</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Show Customer Information</source>
        <translation>显示客户信息</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save as Project File</source>
        <translation>保存为工程文件</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Load Form Project File</source>
        <translation>从工程文件加载</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Log Settings...</source>
        <translation>日志设置...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Result Records...</source>
        <translation>结果记录...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Command</source>
        <translation>命令(&amp;C)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Download</source>
        <translation>下载(&amp;D)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Blank Check</source>
        <translation>查空(&amp;B)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Erase Chip</source>
        <translation>擦除芯片(&amp;E)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Programming</source>
        <translation>编程(&amp;P)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Verification</source>
        <translation>校验(&amp;V)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Auto Program</source>
        <translation>自动编程(&amp;A)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read Product Block</source>
        <translation>读产品数据块</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read Customer Block</source>
        <translation>读客户数据块</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Read Option Bytes</source>
        <translation>读选项字节</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read Password/Row Lines</source>
        <translation>读密码/行线</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Read Chip Memory</source>
        <translation>读芯片存储区</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read EEP Data</source>
        <translation>读 EEP 数据</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Read Address Memory</source>
        <translation>读指定地址存储区</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do Programmer Reset</source>
        <translation>复位编程器</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do Firmware Upgrade</source>
        <translation>升级固件</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>远程加密</source>
        <translation>远程加密</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>加密下载</source>
        <translation>加密下载</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>烧写器配置</source>
        <translation>烧写器配置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>生成加密文件</source>
        <translation>生成加密文件</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>加载加密文件</source>
        <translation>加载加密文件</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Design texts (default)</source>
        <translation>原设计文字（默认）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Simplified Chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The language is kept in the program folder and shown from the next start.</source>
        <translation>语言已保存在程序文件夹中，下次启动时生效。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The language could not be kept in the program folder.</source>
        <translation>无法在程序文件夹中保存语言。</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Exit Application</source>
        <translation>退出程序</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;加载</source>
        <translation>&amp;加载</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Load Object File</source>
        <translation>加载目标文件</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>打开工程</source>
        <translation>打开工程</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Save Main Flash to File</source>
        <translation>保存主 Flash 到文件</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>下载</source>
        <translation>下载</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Download all data and setting to programmer&apos;s Memory.</source>
        <translation>将所有数据和设置下载到编程器的存储器。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>自动</source>
        <translation>自动</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Do Blank Check, erasing, programming,verification and program Lock Bit.</source>
        <translation>执行查空、擦除、编程、校验并写入锁定位。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>查空</source>
        <translation>查空</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Blank check the MCU Flash</source>
        <translation>对芯片 Flash 查空</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>擦除</source>
        <translation>擦除</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Erase the Chip and Unlock Dubug Access if Locked.</source>
        <translation>擦除芯片，如已锁定则解锁调试访问。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>编程</source>
        <translation>编程</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Programming the current data to Target MCU</source>
        <translation>将当前数据编程到目标芯片</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>校验</source>
        <translation>校验</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Verify the data by read from MCU chip.</source>
        <translation>从芯片读出数据进行校验。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>写用户数据</source>
        <translation>写用户数据</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Programming Proitection</source>
        <translation>编程保护</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_settings.cpp" line="+42"/>
        <source>芯片设置</source>
        <translation>芯片设置</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>选择芯片</source>
        <translation>选择芯片</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Option：</source>
        <translation>选项：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Option Set</source>
        <translation>选项设置</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Security Bits</source>
        <translation>安全位</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> 接口电平 </source>
        <translation> 接口电平 </translation>
    </message>
    <message>
        <location line="+21"/>
        <source>烧写接口： </source>
        <translation>烧写接口： </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>烧写功能配置</source>
        <translation>烧写功能配置</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>ID/SN/OTP设置 </source>
        <translation>ID/SN/OTP设置 </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>烧写器参数设置</source>
        <translation>烧写器参数设置</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>安全码设置</source>
        <translation>安全码设置</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>通讯设置</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>选择设备：</source>
        <translation>选择设备：</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>查找并连接设备</source>
        <translation>查找并连接设备</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>添加序列号功能</source>
        <translation>添加序列号功能</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>序列号只存储于Flash区域！</source>
        <translation>序列号只存储于 Flash 区域！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>序列号十进制显示</source>
        <translation>序列号十进制显示</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>防串货码：  </source>
        <translation>防串货码：  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Operation number:  </source>
        <translation>操作编号：  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>OTP 块配置:   </source>
        <translation>OTP 块配置：   </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>0 0 : 16KB/1 Block</source>
        <translation>0 0 : 16KB/1 块</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>0 1 : 8KB/2 Blocks</source>
        <translation>0 1 : 8KB/2 块</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>1 0 : 4KB/3 Blocks</source>
        <translation>1 0 : 4KB/3 块</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>1 1 : 4KB/3 Blocks</source>
        <translation>1 1 : 4KB/3 块</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>数据填充</source>
        <translation>数据填充</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>序列号初值：</source>
        <translation>序列号初值：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>序列号增量：</source>
        <translation>序列号增量：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Customer IDs：</source>
        <translation>客户 ID：</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>低速SWCLK</source>
        <translation>低速 SWCLK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编程完成后启动芯片  </source>
        <translation>编程完成后启动芯片  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>编程完成后输出电源</source>
        <translation>编程完成后输出电源</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>高电平复位</source>
        <translation>高电平复位</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MASS Erase</source>
        <translation>整片擦除</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>擦除Customer Block</source>
        <translation>擦除客户数据块</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>烧写EEP</source>
        <translation>烧写 EEP</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用已烧写块</source>
        <translation>使用已烧写块</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>写CustBlock前重置JTAG</source>
        <translation>写客户数据块前重置 JTAG</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>自动检测芯片（Auto IC Detection） </source>
        <translation>自动检测芯片 </translation>
    </message>
    <message>
        <location line="+15"/>
        <source>数据写入等待时间 ：        </source>
        <translation>数据写入等待时间 ：        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>本次烧写数量限制：</source>
        <translation>本次烧写数量限制：</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>启动延时(ms)： </source>
        <translation>启动延时(ms)： </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>拿开芯片延时(ms)：  </source>
        <translation>拿开芯片延时(ms)：  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>上电延时(ms)：  </source>
        <translation>上电延时(ms)：  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>TCK速度：  </source>
        <translation>TCK 速度：  </translation>
    </message>
    <message>
        <location line="+48"/>
        <source>旧安全码：  </source>
        <translation>旧安全码：  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新安全码：  </source>
        <translation>新安全码：  </translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <location filename="../src/gui/main_window_views.cpp" line="+48"/>
        <source>Save Read out to File</source>
        <translation>保存读出数据到文件</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Load Data From File</source>
        <translation>从文件加载数据</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save Data To File</source>
        <translation>保存数据到文件</translation>
    </message>
</context>
<context>
    <name>quilor::TSecurityForm</name>
    <message>
        <location filename="../src/core/options/security.h" line="+24"/>
        <source>Ultra Security Control Bit 0(US0)</source>
        <translation>超级安全控制位 0 (US0)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ultra Security Control Bit 1(US1)</source>
        <translation>超级安全控制位 1 (US1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSP Security Control Bit 0</source>
        <translation>SSP 安全控制位 0</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SSP Security Control Bit 1</source>
        <translation>SSP 安全控制位 1</translation>
    </message>
    <message>
        <location filename="../src/gui/security_dialog.cpp" line="-84"/>
        <source>Security Set Dialog</source>
        <translation>安全设置</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quilor::TSetAddressForm</name>
    <message>
        <location filename="../src/gui/address_dialog.cpp" line="+19"/>
        <source>Specify Read Address</source>
        <translation>指定读取地址</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置需要读取的首地址：  </source>
        <translation>设置需要读取的首地址：  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>设置需要读取的数据长度：  </source>
        <translation>设置需要读取的数据长度：  </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>records</name>
    <message>
        <location filename="../src/platform/record_store.cpp" line="+77"/>
        <source>it is read-only</source>
        <translation>它是只读的</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it is locked by another program</source>
        <translation>它被另一个程序锁定</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is damaged (not a readable SQLite database)</source>
        <translation>它已损坏（不是可读的 SQLite 数据库）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it cannot be opened or created</source>
        <translation>无法打开或创建它</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>The records file &quot;%1&quot; cannot be used: %2</source>
        <translation>结果记录文件&quot;%1&quot;无法使用：%2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Qt&apos;s SQLite driver is missing (Debian package libqt6sql6-sqlite)</source>
        <translation>缺少 Qt 的 SQLite 驱动（Debian 软件包 libqt6sql6-sqlite）</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There is no records file &quot;%1&quot;</source>
        <translation>没有结果记录文件&quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>it was written by a newer program (schema version %1; this program knows up to %2)</source>
        <translation>它由更新的程序写入（结构版本 %1；本程序最高认识 %2）</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it holds no records of this program&apos;s schema</source>
        <translation>其中没有本程序结构的记录</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>%1. Results are shown and logged but not recorded.</source>
        <translation>%1。结果照常显示并写入日志，但不记录。</translation>
    </message>
</context>
<context>
    <name>service</name>
    <message>
        <location filename="../src/service/bench_service.cpp" line="+222"/>
        <source>Cannot serve on %1:%2: %3</source>
        <translation>无法在 %1:%2 上提供服务：%3</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Serving the bench on %1 (API %1api/v1/, events %1api/v1/events, metrics %1metrics).</source>
        <translation>烧写台服务地址 %1（API %1api/v1/，事件 %1api/v1/events，指标 %1metrics）。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Serving the bench on %1 (API %1api/v1/, events %1api/v1/events, metrics %1metrics; every request needs the token).</source>
        <translation>烧写台服务地址 %1（API %1api/v1/，事件 %1api/v1/events，指标 %1metrics；每个请求都需要令牌）。</translation>
    </message>
    <message>
        <location filename="../src/service/service_settings.cpp" line="+19"/>
        <source>--serve needs [ADDR:]PORT, not &apos;%1&apos;</source>
        <translation>--serve 需要 [ADDR:]PORT，而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>--serve: write an IPv6 address in brackets ([::1]:8080), not &apos;%1&apos;</source>
        <translation>--serve：IPv6 地址请写在方括号中（[::1]:8080），而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>--serve needs a port from 0 to 65535, not &apos;%1&apos;</source>
        <translation>--serve 需要 0 到 65535 之间的端口，而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--serve needs a numeric address (127.0.0.1, 0.0.0.0, [::1]), not &apos;%1&apos;</source>
        <translation>--serve 需要数字地址（127.0.0.1、0.0.0.0、[::1]），而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot open file &quot;%1&quot;.</source>
        <translation>无法打开文件&quot;%1&quot;。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The token in &quot;%1&quot; is shorter than 16 characters.</source>
        <translation>&quot;%1&quot;中的令牌短于 16 个字符。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The token in &quot;%1&quot; holds characters other than visible ASCII.</source>
        <translation>&quot;%1&quot;中的令牌含有可见 ASCII 以外的字符。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The token file &quot;%1&quot; can be read or written by other users: make it its owner&apos;s alone (chmod 600).</source>
        <translation>令牌文件&quot;%1&quot;可被其他用户读取或写入：请让它只属于其所有者（chmod 600）。</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--serve on %1 answers other machines: it needs --serve-token-file FILE (a bearer token of at least 16 characters)</source>
        <translation>在 %1 上的 --serve 会应答其他机器：需要 --serve-token-file FILE（至少 16 个字符的持有者令牌）</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--serve-job-dir: &quot;%1&quot; is not a folder</source>
        <translation>--serve-job-dir：&quot;%1&quot;不是文件夹</translation>
    </message>
</context>
</TS>

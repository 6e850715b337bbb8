<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>kt::AnalysisWindow</name>
    <message>
        <source>KT4400R 记录与分析</source>
        <translation>KT4400R Record and Analysis</translation>
    </message>
</context>
<context>
    <name>kt::ComAssignment</name>
    <message>
        <source>no device</source>
        <translation>no device</translation>
    </message>
</context>
<context>
    <name>kt::LanguageChoice</name>
    <message>
        <source>界面语言，下次启动时生效</source>
        <translation>The tool&apos;s language, from the next start</translation>
    </message>
</context>
<context>
    <name>kt::LineLease</name>
    <message>
        <source>校准正在进行：请等它结束或先停止校准。</source>
        <translation>A calibration is running: wait for it to end or stop it first.</translation>
    </message>
    <message>
        <source>查找正在进行：请等它结束或先停止查找。</source>
        <translation>A search is running: wait for it to end or stop it first.</translation>
    </message>
    <message>
        <source>串口未打开：请先在主窗口打开串口。</source>
        <translation>The port is not open: open it in the main window first.</translation>
    </message>
    <message>
        <source>主窗口正在定时读取：请先停止读取。</source>
        <translation>The main window is reading in a loop: stop it first.</translation>
    </message>
    <message>
        <source>主窗口的命令正在等待应答：请稍候再试。</source>
        <translation>The main window&apos;s command is waiting for its reply: try again in a moment.</translation>
    </message>
</context>
<context>
    <name>kt::MainWindow</name>
    <message>
        <source>KT4400R温湿度光照度水分一体式显示仪工具软件</source>
        <translation>KT4400R Temperature, Humidity, Light and Moisture Display Tool</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>无校验</source>
        <translation>None</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>串口发送数据</source>
        <translation>Sent data</translation>
    </message>
    <message>
        <source>串口接收数据</source>
        <translation>Received data</translation>
    </message>
    <message>
        <source>成功接收/循环 计数</source>
        <translation>Received / sent count</translation>
    </message>
    <message>
        <source>适用产品型号</source>
        <translation>For product models</translation>
    </message>
    <message>
        <source>KT4600R</source>
        <translation>KT4600R</translation>
    </message>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation>Communication status</translation>
    </message>
    <message>
        <source>MODBUS设置</source>
        <translation>MODBUS settings</translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>功 能 码</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>超始地址</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>设备地址修改操作</source>
        <translation>Change the device address</translation>
    </message>
    <message>
        <source>将地址      修改为  </source>
        <translation>Change      to new</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>读地址</source>
        <translation>Read address</translation>
    </message>
    <message>
        <source>PV27及PV45系列通过产品内部拔码开关修改地址，软件修改仅限PV21系列</source>
        <translation>PV27, PV45: address by internal DIP switch; here PV21 only</translation>
    </message>
    <message>
        <source>数据及参数查询</source>
        <translation>Readings and parameters</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>定时时长(ms)</source>
        <translation>Interval(ms)</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation>Dev. info</translation>
    </message>
    <message>
        <source>读设备信息</source>
        <translation>Read info</translation>
    </message>
    <message>
        <source>波特率</source>
        <comment>whole caption</comment>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>数据位</source>
        <comment>whole caption</comment>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>停止位</source>
        <comment>whole caption</comment>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>超始地址</source>
        <comment>whole caption</comment>
        <translation>Start address</translation>
    </message>
    <message>
        <source>设备信息</source>
        <comment>whole caption</comment>
        <translation>Device info</translation>
    </message>
</context>
<context>
    <name>kt::Program</name>
    <message>
        <source>查找设备</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>趋势图</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>通信记录</source>
        <translation>Traffic</translation>
    </message>
    <message>
        <source>调试记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>本次不保存调试记录（--no-record）</source>
        <translation>No record is kept this time (--no-record)</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>共享记录：服务器地址无效（%1）</source>
        <translation>Shared record: the server address is not valid (%1)</translation>
    </message>
</context>
<context>
    <name>kt::RegisterTable</name>
    <message>
        <source>温度值</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>湿度值</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>光照度</source>
        <translation>Illuminance</translation>
    </message>
    <message>
        <source>水  分</source>
        <translation>Moisture</translation>
    </message>
    <message>
        <source>温度误差校准</source>
        <translation>Temp. offset</translation>
    </message>
    <message>
        <source>湿度误差校准</source>
        <translation>Humidity offset</translation>
    </message>
    <message>
        <source>光照误差校准</source>
        <translation>Light offset</translation>
    </message>
    <message>
        <source>水分误差校准</source>
        <translation>Moisture offset</translation>
    </message>
    <message>
        <source>水分缩放系数</source>
        <translation>Moisture scale</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>值范围为：-10.00到10.00</source>
        <translation>Range: -10.00 to 10.00</translation>
    </message>
    <message>
        <source>值范围为：-1000到1000</source>
        <translation>Range: -1000 to 1000</translation>
    </message>
    <message>
        <source>值范围为：-1.0到6.0</source>
        <translation>Range: -1.0 to 6.0</translation>
    </message>
    <message>
        <source>值:2400,4800,9600,19200</source>
        <translation>2400,4800,9600,19200</translation>
    </message>
</context>
<context>
    <name>kt::TrafficView</name>
    <message>
        <source>保存为CSV…</source>
        <translation>Save as CSV…</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>结果：</source>
        <translation>Outcome:</translation>
    </message>
    <message>
        <source>共 %1 条</source>
        <translation>%1 in all</translation>
    </message>
    <message>
        <source>无法保存通信记录到 %1：%2</source>
        <translation>Cannot save the traffic log to %1: %2</translation>
    </message>
    <message>
        <source>通信记录-%1.csv</source>
        <translation>traffic-%1.csv</translation>
    </message>
    <message>
        <source>保存通信记录</source>
        <translation>Save the traffic log</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>每小时计数</source>
        <translation>Hourly counts</translation>
    </message>
    <message>
        <source>保存每小时计数…</source>
        <translation>Save hourly counts…</translation>
    </message>
    <message>
        <source>保存每小时计数</source>
        <translation>Save the hourly counts</translation>
    </message>
    <message>
        <source>每小时计数-%1.csv</source>
        <translation>hourly-counts-%1.csv</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Reads</translation>
    </message>
</context>
<context>
    <name>kt::calibration</name>
    <message>
        <source>校准值 %1 超出范围（%2），未写入</source>
        <translation>Correction %1 out of range (%2), not written</translation>
    </message>
    <message>
        <source>读数在限定时间内未稳定，不合格</source>
        <translation>Reading did not settle in time: fail</translation>
    </message>
    <message>
        <source>校准后误差变大（%1 → %2），不合格</source>
        <translation>Error grew after calibration (%1 → %2): fail</translation>
    </message>
    <message>
        <source>写入 %1 后误差变大，修正值已恢复为 %2</source>
        <translation>The error grew after writing %1; the correction was restored to %2</translation>
    </message>
    <message>
        <source>恢复后读回不符</source>
        <translation>Read back after restoring differs</translation>
    </message>
    <message>
        <source>未填写仪表编号：不出具证书</source>
        <translation>No instrument number given: no certificate</translation>
    </message>
    <message>
        <source>参考仪表无有效校准，结果不可溯源</source>
        <translation>The reference instrument has no valid calibration: results not traceable</translation>
    </message>
    <message>
        <source>未填写标准器名称</source>
        <translation>The standard&apos;s name is not given</translation>
    </message>
    <message>
        <source>未填写标准器编号</source>
        <translation>The standard&apos;s serial number is not given</translation>
    </message>
    <message>
        <source>未填写标准器证书编号</source>
        <translation>The standard&apos;s certificate number is not given</translation>
    </message>
    <message>
        <source>未填写标准器有效期</source>
        <translation>The standard&apos;s due date is not given</translation>
    </message>
    <message>
        <source>标准器已过有效期</source>
        <translation>The standard has expired</translation>
    </message>
    <message>
        <source>未填写标准器不确定度</source>
        <translation>The standard&apos;s uncertainty is not given</translation>
    </message>
    <message>
        <source>已中止：操作员停止</source>
        <translation>Aborted: stopped by the operator</translation>
    </message>
    <message>
        <source>已中止：窗口已关闭</source>
        <translation>Aborted: the window was closed</translation>
    </message>
    <message>
        <source>已中止：串口已关闭</source>
        <translation>Aborted: the port was closed</translation>
    </message>
    <message>
        <source>已中止：串口连接已断开</source>
        <translation>Aborted: the line was lost</translation>
    </message>
    <message>
        <source>已中止：参考站无应答</source>
        <translation>Aborted: the reference station does not answer</translation>
    </message>
    <message>
        <source>已中止：参考值不合理</source>
        <translation>Aborted: implausible reference values</translation>
    </message>
    <message>
        <source>已中止：程序被终止</source>
        <translation>Aborted: the program was ended</translation>
    </message>
</context>
<context>
    <name>kt::calibration::CalibrationIdentity</name>
    <message>
        <source>参考站的仪表编号</source>
        <translation>Reference&apos;s instrument no.</translation>
    </message>
    <message>
        <source> 个月</source>
        <translation> month(s)</translation>
    </message>
    <message>
        <source>简单接受：|误差| ≤ 允许误差</source>
        <translation>Simple: |error| ≤ tolerance</translation>
    </message>
    <message>
        <source>保护带接受：w = U</source>
        <translation>Guarded: w = U</translation>
    </message>
    <message>
        <source>仪表编号</source>
        <translation>Instrument no.</translation>
    </message>
    <message>
        <source>参考仪表编号</source>
        <translation>Reference no.</translation>
    </message>
    <message>
        <source>参考仪表校准间隔</source>
        <translation>Ref. interval</translation>
    </message>
    <message>
        <source>判定规则</source>
        <translation>Decision rule</translation>
    </message>
    <message>
        <source>箱体均匀度</source>
        <translation>Uniformity</translation>
    </message>
    <message>
        <source>箱体波动度</source>
        <translation>Stability</translation>
    </message>
    <message>
        <source>站 %1</source>
        <translation>Station %1</translation>
    </message>
</context>
<context>
    <name>kt::calibration::CalibrationView</name>
    <message>
        <source>未稳定，不合格</source>
        <translation>Not settled: fail</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>%1 无需修正</source>
        <translation>%1 no correction</translation>
    </message>
    <message>
        <source> 已写入</source>
        <translation> written</translation>
    </message>
    <message>
        <source> 待确认</source>
        <translation> to confirm</translation>
    </message>
    <message>
        <source> 未写入</source>
        <translation> not written</translation>
    </message>
    <message>
        <source>校准完成</source>
        <translation>Calibration done</translation>
    </message>
    <message>
        <source>串口未打开：请先在主窗口打开串口。</source>
        <translation>The port is not open: open it in the main window first.</translation>
    </message>
    <message>
        <source>校准已停止。</source>
        <translation>Calibration stopped.</translation>
    </message>
    <message>
        <source>串口已关闭，校准中止。</source>
        <translation>The port was closed: calibration aborted.</translation>
    </message>
    <message>
        <source>串口连接已断开，校准中止。</source>
        <translation>The port connection was lost: calibration aborted.</translation>
    </message>
    <message>
        <source>读设备信息</source>
        <translation>Read info</translation>
    </message>
    <message>
        <source>等待读数稳定（校准前）</source>
        <translation>Waiting for settled readings (before)</translation>
    </message>
    <message>
        <source>等待确认修正值</source>
        <translation>Waiting for the corrections to be confirmed</translation>
    </message>
    <message>
        <source>写入修正值</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>等待读数稳定（校准后）</source>
        <translation>Waiting for settled readings (after)</translation>
    </message>
    <message>
        <source>阶段：%1</source>
        <translation>Step: %1</translation>
    </message>
    <message>
        <source>在主窗口选择并打开串口后，填写参考与标准器，按“开始校准”。</source>
        <translation>Open a port in the main window, fill in the reference and the standard, then press &quot;Start&quot;.</translation>
    </message>
    <message>
        <source>空：主窗口的设备地址；或如 1,3,5-7</source>
        <translation>Empty: the main window&apos;s; or 1,3,5-7</translation>
    </message>
    <message>
        <source>取查找结果</source>
        <translation>Use found</translation>
    </message>
    <message>
        <source>参考值</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>参考站</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>未填写</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>证书号</source>
        <translation>Certificate</translation>
    </message>
    <message>
        <source>有效期至</source>
        <translation>Valid until</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>稳定时间</source>
        <translation>Settling</translation>
    </message>
    <message>
        <source>被校仪表</source>
        <translation>Instruments</translation>
    </message>
    <message>
        <source>参考</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>允许误差</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>开始校准</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>不写入</source>
        <translation>Don&apos;t write</translation>
    </message>
    <message>
        <source>生成证书…</source>
        <translation>Certificates…</translation>
    </message>
    <message>
        <source>读数</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>校准前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>修正值</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>校准后</source>
        <translation>After</translation>
    </message>
    <message>
        <source>标准器已过有效期</source>
        <translation>The standard has expired</translation>
    </message>
    <message>
        <source>“查找设备”还没有找到仪表。</source>
        <translation>&quot;Find&quot; has found no instrument yet.</translation>
    </message>
    <message>
        <source>被校仪表的地址有误，应为 1-247 之内，如 1,3,5-7。</source>
        <translation>The instruments&apos; stations are wrong: within 1-247, such as 1,3,5-7.</translation>
    </message>
    <message>
        <source>参考站不能是被校仪表之一。</source>
        <translation>The reference station cannot be one of the instruments.</translation>
    </message>
    <message>
        <source>正在校准…（主窗口的命令暂不可用）</source>
        <translation>Calibrating… (the main window&apos;s commands wait)</translation>
    </message>
    <message>
        <source>读取中…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>校准完成：%1 台合格，%2 台不合格。</source>
        <translation>Calibration done: %1 passed, %2 failed.</translation>
    </message>
    <message>
        <source>标准器已过有效期，已如实记录。</source>
        <translation>The standard has expired; recorded as such.</translation>
    </message>
    <message>
        <source>已保存到调试记录：%1。</source>
        <translation>Kept in the record: %1.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>无法保存到调试记录：%1</source>
        <translation>Cannot keep it in the record: %1</translation>
    </message>
    <message>
        <source>本次不保存调试记录。</source>
        <translation>No record is kept this time.</translation>
    </message>
    <message>
        <source>证书保存到文件夹</source>
        <translation>Save the certificates in the folder</translation>
    </message>
    <message>
        <source>证书已保存到 %1</source>
        <translation>Certificates saved in %1</translation>
    </message>
    <message>
        <source>无法生成证书：%1</source>
        <translation>Cannot make the certificates: %1</translation>
    </message>
    <message>
        <source>标准器名称</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>标准器编号</source>
        <translation>Serial no.</translation>
    </message>
    <message>
        <source>波动/限</source>
        <translation>Spread/limit</translation>
    </message>
    <message>
        <source>斜率/限 (每秒)</source>
        <translation>Slope/limit (per s)</translation>
    </message>
    <message>
        <source>误差 结论</source>
        <translation>Error, verdict</translation>
    </message>
    <message>
        <source>站 %1</source>
        <translation>Station %1</translation>
    </message>
    <message>
        <source>无应答，不合格</source>
        <translation>No reply: fail</translation>
    </message>
    <message>
        <source> 误差变大，不合格</source>
        <translation> error grew: fail</translation>
    </message>
    <message>
        <source>无数据</source>
        <translation>No data</translation>
    </message>
    <message>
        <source> 无回显</source>
        <translation> no echo</translation>
    </message>
    <message>
        <source> 读回不符</source>
        <translation> read back differs</translation>
    </message>
    <message>
        <source>参考站无应答：校准已中止，不出证书。</source>
        <translation>The reference station does not answer: calibration aborted, no certificate.</translation>
    </message>
    <message>
        <source>参考值不合理，未写入任何修正值，校准已中止。</source>
        <translation>The reference values are implausible: no correction was written, calibration aborted.</translation>
    </message>
    <message>
        <source>修正全部读数</source>
        <translation>Correct all</translation>
    </message>
    <message>
        <source>只修正不合格的读数</source>
        <translation>Correct failed only</translation>
    </message>
    <message>
        <source>不修正</source>
        <translation>Don&apos;t correct</translation>
    </message>
    <message>
        <source>修正</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>允许误差必须大于 0。</source>
        <translation>A tolerance must be greater than 0.</translation>
    </message>
    <message>
        <source> 修正值已恢复</source>
        <translation> correction restored</translation>
    </message>
    <message>
        <source>有条件合格</source>
        <translation>Conditional pass</translation>
    </message>
    <message>
        <source>有条件不合格</source>
        <translation>Conditional fail</translation>
    </message>
    <message>
        <source>U %1</source>
        <translation>U %1</translation>
    </message>
    <message>
        <source>保存标准器…</source>
        <translation>Save standard…</translation>
    </message>
    <message>
        <source>载入标准器…</source>
        <translation>Load standard…</translation>
    </message>
    <message>
        <source>保存标准器</source>
        <translation>Save the standard</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>载入标准器</source>
        <translation>Load a standard</translation>
    </message>
    <message>
        <source>扩展不确定度</source>
        <translation>Uncertainty</translation>
    </message>
    <message>
        <source>溯源</source>
        <translation>Traceability</translation>
    </message>
    <message>
        <source>U（k=2）</source>
        <translation>U (k=2)</translation>
    </message>
    <message>
        <source>标准器已保存到 %1</source>
        <translation>The standard was saved to %1</translation>
    </message>
    <message>
        <source>已载入标准器 %1</source>
        <translation>Loaded the standard %1</translation>
    </message>
    <message>
        <source>参考仪表校准证书 %1（%2）</source>
        <translation>Reference instrument&apos;s certificate %1 (%2)</translation>
    </message>
    <message>
        <source>标准器信息完整，结果可溯源</source>
        <translation>The standard&apos;s facts are complete: results traceable</translation>
    </message>
    <message>
        <source>请先填写校准员姓名，再开始校准。</source>
        <translation>Enter the calibrator&apos;s name before starting the calibration.</translation>
    </message>
    <message>
        <source>本次没有保存调试记录，不出具证书</source>
        <translation>No record is kept this time: no certificate</translation>
    </message>
    <message>
        <source>请核对建议的修正值（可取消勾选不写入的），按“写入修正值”写入仪表，或按“不写入”按校准前结果结束。</source>
        <translation>Check the proposed corrections (untick those not to write), press &quot;Write&quot; to write them to the instruments, or &quot;Don&apos;t write&quot; to end with the results as found.</translation>
    </message>
    <message>
        <source>参考值未填写或不是数字：%1。</source>
        <translation>Reference values missing or not a number: %1.</translation>
    </message>
    <message>
        <source>调试记录不能保存，校准未开始：%1</source>
        <translation>The record cannot be kept, calibration not started: %1</translation>
    </message>
    <message>
        <source>调试记录正被其他程序占用，稍后保存…</source>
        <translation>The record is held by another program; saving shortly…</translation>
    </message>
    <message>
        <source>已保存到调试记录（%1，不出证书）。</source>
        <translation>Saved in the record (%1, no certificate).</translation>
    </message>
</context>
<context>
    <name>kt::calibration::Calibrator</name>
    <message>
        <source>读设备信息</source>
        <translation>Read info</translation>
    </message>
    <message>
        <source>等待读数稳定（校准前）</source>
        <translation>Waiting for settled readings (before)</translation>
    </message>
    <message>
        <source>写入校准值</source>
        <translation>Writing corrections</translation>
    </message>
    <message>
        <source>等待读数稳定（校准后）</source>
        <translation>Waiting for settled readings (after)</translation>
    </message>
    <message>
        <source>参考站 %1 无应答</source>
        <translation>Reference station %1 does not answer</translation>
    </message>
    <message>
        <source>站 %1 无应答</source>
        <translation>Station %1 does not answer</translation>
    </message>
    <message>
        <source>站 %1 %2 校准值 %3 → %4</source>
        <translation>Station %1 %2 correction %3 → %4</translation>
    </message>
    <message>
        <source>等待确认修正值</source>
        <translation>Waiting for the corrections to be confirmed</translation>
    </message>
    <message>
        <source>写入 %1 无回显</source>
        <translation>Writing %1 got no echo</translation>
    </message>
    <message>
        <source>写入 %1 后读回不符</source>
        <translation>Read back after writing %1 differs</translation>
    </message>
    <message>
        <source>等待读数稳定：%1 / %2 s</source>
        <translation>Waiting for settled readings: %1 / %2 s</translation>
    </message>
    <message>
        <source>%1 参考值 %2 与所有仪表的读数（%3）相差超过 %4 倍允许误差：请检查输入的参考值。</source>
        <translation>%1 reference %2 differs from every instrument&apos;s reading (%3) by more than %4 times the tolerance: check the reference values entered.</translation>
    </message>
    <message>
        <source>站 %1 %2 误差变大，恢复修正值 %3</source>
        <translation>Station %1 %2 error grew, correction restored to %3</translation>
    </message>
    <message>
        <source>操作员未选用，未写入</source>
        <translation>not chosen by the operator, not written</translation>
    </message>
</context>
<context>
    <name>kt::exchange</name>
    <message>
        <source>单次读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>循环读取</source>
        <translation>Poll</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>读地址</source>
        <translation>Get addr.</translation>
    </message>
    <message>
        <source>修改地址</source>
        <translation>Set addr.</translation>
    </message>
    <message>
        <source>读设备信息</source>
        <translation>Get info</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CRC错误</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>地址不符</source>
        <translation>Bad station</translation>
    </message>
    <message>
        <source>功能码不符</source>
        <translation>Bad function</translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation>Exception</translation>
    </message>
    <message>
        <source>应答不完整</source>
        <translation>Short reply</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>No reply</translation>
    </message>
    <message>
        <source>非法功能</source>
        <translation>Illegal function</translation>
    </message>
    <message>
        <source>非法数据地址</source>
        <translation>Illegal data address</translation>
    </message>
    <message>
        <source>非法数据值</source>
        <translation>Illegal data value</translation>
    </message>
    <message>
        <source>从站设备故障</source>
        <translation>Server device failure</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Acknowledge</translation>
    </message>
    <message>
        <source>从站设备忙</source>
        <translation>Server device busy</translation>
    </message>
    <message>
        <source>存储奇偶性差错</source>
        <translation>Memory parity error</translation>
    </message>
    <message>
        <source>网关路径不可用</source>
        <translation>Gateway path unavailable</translation>
    </message>
    <message>
        <source>网关目标设备响应失败</source>
        <translation>Gateway target failed to respond</translation>
    </message>
    <message>
        <source>查找读地址</source>
        <translation>Find addr.</translation>
    </message>
    <message>
        <source>查找扫描</source>
        <translation>Find scan</translation>
    </message>
    <message>
        <source>查找读信息</source>
        <translation>Find info</translation>
    </message>
    <message>
        <source>校准读信息</source>
        <translation>Cal. info</translation>
    </message>
    <message>
        <source>校准读数</source>
        <translation>Cal. read</translation>
    </message>
    <message>
        <source>校准写入</source>
        <translation>Cal. write</translation>
    </message>
    <message>
        <source>校准读回</source>
        <translation>Cal. check</translation>
    </message>
</context>
<context>
    <name>kt::find</name>
    <message>
        <source>正常应答</source>
        <translation>Normal reply</translation>
    </message>
    <message>
        <source>设置可能不对?</source>
        <translation>Settings may be wrong?</translation>
    </message>
    <message>
        <source>查找完毕</source>
        <translation>Search done</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>已找到设备，停止查找</source>
        <translation>Instrument found, search stopped</translation>
    </message>
    <message>
        <source>串口已关闭，查找中止</source>
        <translation>The port was closed: search aborted</translation>
    </message>
    <message>
        <source>串口断开（适配器已拔出？），查找中止</source>
        <translation>The port went away (adapter unplugged?): search aborted</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>The port is not open</translation>
    </message>
    <message>
        <source>多台仪表同时应答</source>
        <translation>Several instruments answered at once</translation>
    </message>
</context>
<context>
    <name>kt::find::FindView</name>
    <message>
        <source>快速查找（各波特率读地址）</source>
        <translation>Quick find (read address at each baud rate)</translation>
    </message>
    <message>
        <source>全面扫描 地址:</source>
        <translation>Full scan, stations:</translation>
    </message>
    <message>
        <source>找到第一台即停止</source>
        <translation>Stop at the first found</translation>
    </message>
    <message>
        <source>开始查找</source>
        <translation>Start search</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>保存为CSV…</source>
        <translation>Save as CSV…</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation>Device info</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud rates:</translation>
    </message>
    <message>
        <source>在主窗口选择并打开串口后，按“开始查找”。</source>
        <translation>Open a port in the main window, then press &quot;Start search&quot;.</translation>
    </message>
    <message>
        <source>请至少选择一个波特率。</source>
        <translation>Choose at least one baud rate.</translation>
    </message>
    <message>
        <source>地址范围有误，应为 1-247 之内，如 1-247 或 5-20。</source>
        <translation>The stations are wrong: within 1-247, such as 1-247 or 5-20.</translation>
    </message>
    <message>
        <source>%v / %m 站</source>
        <translation>%v / %m stations</translation>
    </message>
    <message>
        <source>%v / %m 个波特率</source>
        <translation>%v / %m baud rates</translation>
    </message>
    <message>
        <source>正在查找…（主窗口的命令暂不可用）</source>
        <translation>Searching… (the main window&apos;s commands wait)</translation>
    </message>
    <message>
        <source>使用</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>剩余约 %1 秒，已找到 %2 台</source>
        <translation>About %1 s left, %2 found</translation>
    </message>
    <message>
        <source>，找到 %1 台。</source>
        <translation>, %1 found.</translation>
    </message>
    <message>
        <source>保存查找结果</source>
        <translation>Save the search results</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>无法保存 %1：%2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>多台仪表同时应答了读地址，应答互相叠加，读不出地址：请用全面扫描逐个地址查找。</source>
        <translation>Several instruments answered the address read at once and their replies overlapped, so no address could be read: use the full scan, station by station.</translation>
    </message>
</context>
<context>
    <name>kt::main</name>
    <message>
        <source>无法写入通信记录文件 %1：%2
本次运行不写该文件。</source>
        <translation>Cannot write the traffic log file %1: %2
This run does not write it.</translation>
    </message>
</context>
<context>
    <name>kt::messages</name>
    <message>
        <source>KT4600R工具软件</source>
        <translation>KT4600R Tool</translation>
    </message>
    <message>
        <source>出错提示</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>串口已打开或被占用！</source>
        <translation>The port is open already or in use!</translation>
    </message>
    <message>
        <source>请选择端口</source>
        <translation>Choose a port</translation>
    </message>
    <message>
        <source>打开串口出错，请确定串口是否已被占用</source>
        <translation>Cannot open the port: check whether it is in use</translation>
    </message>
    <message>
        <source>你输入的设备地址格式有误!</source>
        <translation>The device address you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的功能码格式有误!</source>
        <translation>The function code you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误!</source>
        <translation>The data length you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的起始地址格式有误!</source>
        <translation>The start address you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误,正确的值应该为1-10!</source>
        <translation>The data length you entered is malformed; it should be 1-10!</translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为100-60000!</source>
        <translation>The interval you entered is malformed; it should be a number from 100 to 60000!</translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为50-60000!</source>
        <translation>The interval you entered is malformed; it should be a number from 50 to 60000!</translation>
    </message>
    <message>
        <source>你输入的值有误，请输入0-9的数据，不能含字母！</source>
        <translation>The value you entered is wrong: enter digits 0-9, no letters!</translation>
    </message>
    <message>
        <source>你输入的值超出范围，无法写入！</source>
        <translation>The value you entered is out of range and cannot be written!</translation>
    </message>
    <message>
        <source>你输入的设备地址超出范围，正确的值应该为0-255!</source>
        <translation>The device address you entered is out of range; it should be 0-255!</translation>
    </message>
    <message>
        <source>你输入的原设备地址格式有误!</source>
        <translation>The present device address you entered is malformed!</translation>
    </message>
    <message>
        <source>你输入的目标设备地址格式有误!</source>
        <translation>The new device address you entered is malformed!</translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-250</source>
        <translation>Give a valid device address, from 1 to 250</translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-250!</source>
        <translation>Give a valid device address, from 1 to 250!</translation>
    </message>
    <message>
        <source>串口已借给查找设备：查找正在进行，主窗口的命令暂不可用。</source>
        <translation>The port is lent to Find: a search is running, the main window&apos;s commands wait.</translation>
    </message>
    <message>
        <source>校准正在进行，确定要停止吗？</source>
        <translation>A calibration is running. Stop it?</translation>
    </message>
    <message>
        <source>串口已借给校准：校准正在进行，主窗口的命令暂不可用。</source>
        <translation>The port is lent to Calibration: a calibration is running, the main window&apos;s commands wait.</translation>
    </message>
</context>
<context>
    <name>kt::record</name>
    <message>
        <source>找不到调试记录 %1</source>
        <translation>No record at %1</translation>
    </message>
    <message>
        <source>不能读取调试记录 %1：%2</source>
        <translation>Cannot read the record %1: %2</translation>
    </message>
    <message>
        <source>%1 不是本工具能读的调试记录</source>
        <translation>%1 is not a record this tool can read</translation>
    </message>
    <message>
        <source>--since 需要 YYYY-MM-DD 形式的日期：%1</source>
        <translation>--since takes a date as YYYY-MM-DD: %1</translation>
    </message>
    <message>
        <source>--prune-record 需要天数：%1</source>
        <translation>--prune-record takes a number of days: %1</translation>
    </message>
    <message>
        <source>不能整理调试记录 %1</source>
        <translation>Cannot prune the record %1</translation>
    </message>
    <message>
        <source>已删除 %1 个早于 %2 天且没有写入的会话</source>
        <translation>Sessions without writes older than %2 day(s) deleted: %1</translation>
    </message>
    <message>
        <source>不能读取调试记录：%1</source>
        <translation>Cannot read the record: %1</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>Confirmed</translation>
    </message>
    <message>
        <source>未确认（读回值不同）</source>
        <translation>Not confirmed (read back differs)</translation>
    </message>
    <message>
        <source>未读回确认</source>
        <translation>Not read back</translation>
    </message>
    <message>
        <source>不能写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>COM%1 站号 %2</source>
        <translation>COM%1 station %2</translation>
    </message>
    <message>
        <source>%1（仪表编号 %2）</source>
        <translation>%1 (instrument no. %2)</translation>
    </message>
    <message>
        <source>--export-readings 只从本机的调试记录导出，不能与 --record-server 同用</source>
        <translation>--export-readings exports from this computer&apos;s record only and cannot be used with --record-server</translation>
    </message>
    <message>
        <source>不能连接共享记录服务器：%1</source>
        <translation>Cannot connect to the shared record server: %1</translation>
    </message>
</context>
<context>
    <name>kt::record::AmendmentDialog</name>
    <message>
        <source>更正证书 %1</source>
        <translation>Amend certificate %1</translation>
    </message>
    <message>
        <source>仪表编号</source>
        <translation>Instrument no.</translation>
    </message>
    <message>
        <source>更正后出具新证书（新的报告编号），并注明替代 %1；测量结果不变，两份证书都保留在记录中。</source>
        <translation>The amendment issues a new certificate (a new report number) that states it replaces %1; the results stay the same, and both certificates stay in the record.</translation>
    </message>
</context>
<context>
    <name>kt::record::Certificate</name>
    <message>
        <source>KT4400R 校准证书</source>
        <translation>KT4400R Calibration Certificate</translation>
    </message>
    <message>
        <source>修正值写入</source>
        <translation>Corrections written</translation>
    </message>
    <message>
        <source>校准结果</source>
        <translation>Calibration results</translation>
    </message>
    <message>
        <source>核验员：</source>
        <translation>Checked by: </translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>未调整</source>
        <translation>Not adjusted</translation>
    </message>
    <message>
        <source>报告编号</source>
        <translation>Report no.</translation>
    </message>
    <message>
        <source>仪表名称</source>
        <translation>Instrument name</translation>
    </message>
    <message>
        <source>（记录中未命名）</source>
        <translation>(not named in the record)</translation>
    </message>
    <message>
        <source>（未读取到）</source>
        <translation>(not read)</translation>
    </message>
    <message>
        <source>串口与波特率</source>
        <translation>Port and baud rate</translation>
    </message>
    <message>
        <source>COM%1（%2），%3 bps</source>
        <translation>COM%1 (%2), %3 bps</translation>
    </message>
    <message>
        <source>站号</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>校准时间</source>
        <translation>Calibrated at</translation>
    </message>
    <message>
        <source>校准员</source>
        <translation>Calibrated by</translation>
    </message>
    <message>
        <source>输入的标准值：%1</source>
        <translation>Standard values entered: %1</translation>
    </message>
    <message>
        <source>参考</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>标准器名称</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>标准器编号</source>
        <translation>Standard&apos;s serial no.</translation>
    </message>
    <message>
        <source>检定/校准证书编号</source>
        <translation>Verification/calibration certificate no.</translation>
    </message>
    <message>
        <source>（未填写）</source>
        <translation>(not given)</translation>
    </message>
    <message>
        <source>有效期至</source>
        <translation>Valid until</translation>
    </message>
    <message>
        <source>已过有效期</source>
        <translation>Expired</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>允许误差</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>调整前</source>
        <translation>As found</translation>
    </message>
    <message>
        <source>调整后</source>
        <translation>As left</translation>
    </message>
    <message>
        <source>标准值</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>示值</source>
        <translation>Indicated</translation>
    </message>
    <message>
        <source>误差</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>判定</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>%1：调整前 %2，调整后 %3（不调整）</source>
        <translation>%1: as found %2, as left %3 (not adjusted)</translation>
    </message>
    <message>
        <source>修正参数</source>
        <translation>Correction parameter</translation>
    </message>
    <message>
        <source>建议值</source>
        <translation>Proposed</translation>
    </message>
    <message>
        <source>写入值</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>读回确认</source>
        <translation>Read back</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>修正后误差增大，判为不合格</source>
        <translation>The error grew after correction: fail</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>Confirmed</translation>
    </message>
    <message>
        <source>校准员：</source>
        <translation>Calibrated by: </translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>参考与标准器</source>
        <translation>Reference and standard</translation>
    </message>
    <message>
        <source>本次只检查，未写入修正值。</source>
        <translation>Checked only; no correction written.</translation>
    </message>
    <message>
        <source>仪表无应答，未能校准，未写入修正值。</source>
        <translation>The instrument did not answer: not calibrated, no correction written.</translation>
    </message>
    <message>
        <source>结论：</source>
        <translation>Verdict: </translation>
    </message>
    <message>
        <source>报告编号：%1</source>
        <translation>Report no.: %1</translation>
    </message>
    <message>
        <source>第 %1 页 / 共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>无法建立文件夹 %1</source>
        <translation>Cannot make the folder %1</translation>
    </message>
    <message>
        <source>无法写入校准证书 %1</source>
        <translation>Cannot write the calibration certificate %1</translation>
    </message>
    <message>
        <source>记录中没有报告编号为 %1 的校准</source>
        <translation>The record holds no calibration with report no. %1</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>无数据</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>修正后误差增大，修正值已恢复为 %1（%2）</source>
        <translation>The error grew after correction; the correction was restored to %1 (%2)</translation>
    </message>
    <message>
        <source>读回已确认</source>
        <translation>Read back confirmed</translation>
    </message>
    <message>
        <source>读回不符</source>
        <translation>Read back differs</translation>
    </message>
    <message>
        <source>无回显</source>
        <translation>No echo</translation>
    </message>
    <message>
        <source>批准人：</source>
        <translation>Approved by: </translation>
    </message>
    <message>
        <source>副本</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>U（k=2）</source>
        <translation>U (k=2)</translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>替代证书</source>
        <translation>Replacement certificate</translation>
    </message>
    <message>
        <source>本证书替代报告编号 %1 的证书</source>
        <translation>This certificate replaces the certificate with report no. %1</translation>
    </message>
    <message>
        <source>委托方</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>仪表编号</source>
        <translation>Instrument no.</translation>
    </message>
    <message>
        <source>型号与固件</source>
        <translation>Model and firmware</translation>
    </message>
    <message>
        <source>接收时状态</source>
        <translation>Condition as received</translation>
    </message>
    <message>
        <source>校准地点</source>
        <translation>Place of calibration</translation>
    </message>
    <message>
        <source>本实验室 %1</source>
        <translation>This laboratory %1</translation>
    </message>
    <message>
        <source>校准日期</source>
        <translation>Date of calibration</translation>
    </message>
    <message>
        <source>签发日期</source>
        <translation>Date of issue</translation>
    </message>
    <message>
        <source>%1 均匀度 ±%2，波动度 ±%3</source>
        <translation>%1 uniformity ±%2, stability ±%3</translation>
    </message>
    <message>
        <source>箱体均匀度与波动度未输入，按 0 计入不确定度</source>
        <translation>The chamber&apos;s uniformity and stability were not entered and count as 0 in the uncertainty</translation>
    </message>
    <message>
        <source>校准方法</source>
        <translation>Calibration method</translation>
    </message>
    <message>
        <source>判定规则</source>
        <translation>Decision rule</translation>
    </message>
    <message>
        <source>简单接受规则</source>
        <translation>Simple acceptance rule</translation>
    </message>
    <message>
        <source>保护带接受规则，w = U</source>
        <translation>Guarded acceptance rule, w = U</translation>
    </message>
    <message>
        <source>环境（调整前）</source>
        <translation>Environment (as found)</translation>
    </message>
    <message>
        <source>环境（调整后）</source>
        <translation>Environment (as left)</translation>
    </message>
    <message>
        <source>室内环境</source>
        <translation>Room environment</translation>
    </message>
    <message>
        <source>恒温恒湿箱</source>
        <translation>Climate chamber</translation>
    </message>
    <message>
        <source>参考仪表：站号 %1，设备信息 %2，仪表编号 %3</source>
        <translation>Reference instrument: station %1, device info %2, instrument no. %3</translation>
    </message>
    <message>
        <source>参考仪表校准间隔</source>
        <translation>Reference interval</translation>
    </message>
    <message>
        <source>%1 个月</source>
        <translation>%1 month(s)</translation>
    </message>
    <message>
        <source>参考仪表校准证书</source>
        <translation>Reference&apos;s certificate</translation>
    </message>
    <message>
        <source>参考仪表扩展不确定度</source>
        <translation>Reference&apos;s expanded uncertainty</translation>
    </message>
    <message>
        <source>标准器扩展不确定度</source>
        <translation>Standard&apos;s expanded uncertainty</translation>
    </message>
    <message>
        <source>标准器信息不全或已过有效期，结果不可溯源</source>
        <translation>The standard&apos;s facts are incomplete or it has expired: results not traceable</translation>
    </message>
    <message>
        <source>阶段</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>重复性 s/√n</source>
        <translation>Repeatability s/√n</translation>
    </message>
    <message>
        <source>参考 U/k</source>
        <translation>Reference U/k</translation>
    </message>
    <message>
        <source>仪表分辨力</source>
        <translation>Instrument resolution</translation>
    </message>
    <message>
        <source>参考分辨力</source>
        <translation>Reference resolution</translation>
    </message>
    <message>
        <source>箱体均匀度</source>
        <translation>Chamber uniformity</translation>
    </message>
    <message>
        <source>箱体波动度</source>
        <translation>Chamber stability</translation>
    </message>
    <message>
        <source>合成 u_c</source>
        <translation>Combined u_c</translation>
    </message>
    <message>
        <source>各分量为标准不确定度，按方和根合成；分辨力按一个分度值 / √12，箱体均匀度与波动度按半宽 / √3（矩形分布）；U = k·u_c，k = 2（约 95 %），按示值的分度值向上修约。</source>
        <translation>Each component is a standard uncertainty, combined as the root sum of squares; resolution as one digit / √12, the chamber&apos;s uniformity and stability as half-width / √3 (rectangular distribution); U = k·u_c, k = 2 (about 95 %), rounded up to the indication&apos;s digit.</translation>
    </message>
    <message>
        <source>副本（原件签发日期 %1）</source>
        <translation>Copy (original issued %1)</translation>
    </message>
    <message>
        <source>方法与环境</source>
        <translation>Method and environment</translation>
    </message>
    <message>
        <source>参考仪表</source>
        <translation>Reference instrument</translation>
    </message>
    <message>
        <source>附表：测量不确定度分量</source>
        <translation>Annex: components of the measurement uncertainty</translation>
    </message>
    <message>
        <source>有条件合格</source>
        <translation>Conditional pass</translation>
    </message>
    <message>
        <source>有条件不合格</source>
        <translation>Conditional fail</translation>
    </message>
    <message>
        <source>判定规则：简单接受规则，|误差| ≤ 允许误差 判为合格，否则判为不合格（误差 = 示值 − 标准值；ILAC-G8:09/2019 第 4.2.1 条），保护带 w = 0。误差接近允许误差时，判定错误的风险最高可达 50 %。</source>
        <translation>Decision rule: simple acceptance, |error| ≤ tolerance passes, otherwise fails (error = indicated − standard; ILAC-G8:09/2019 clause 4.2.1), guard band w = 0. Where the error is close to the tolerance, the risk of a wrong decision is up to 50 %.</translation>
    </message>
    <message>
        <source>判定规则：保护带接受规则（ILAC-G8:09/2019 第 4.2.2 条），保护带 w = U（k = 2，约 95 %）：|误差| ≤ 允许误差 − U 判为合格，|误差| &gt; 允许误差 + U 判为不合格，其间 |误差| ≤ 允许误差 判为有条件合格，否则判为有条件不合格（误差 = 示值 − 标准值）。判为合格时误接受的风险、判为不合格时误拒绝的风险均不大于约 2.5 %；有条件的判定风险最高可达 50 %。</source>
        <translation>Decision rule: guarded acceptance (ILAC-G8:09/2019 clause 4.2.2), guard band w = U (k = 2, about 95 %): |error| ≤ tolerance − U passes, |error| &gt; tolerance + U fails, in between |error| ≤ tolerance is a conditional pass, otherwise a conditional fail (error = indicated − standard). The risk of a false accept on a pass and of a false reject on a fail is at most about 2.5 %; a conditional decision carries a risk of up to 50 %.</translation>
    </message>
    <message>
        <source>本次校准结果经参考仪表（编号 %1，校准证书 %2，校准日期 %3）溯源。</source>
        <translation>The results of this calibration are traceable through the reference instrument (no. %1, certificate %2, calibrated %3).</translation>
    </message>
    <message>
        <source>本次校准结果经标准器 %1（编号 %2，证书 %3，有效期至 %4）溯源。</source>
        <translation>The results of this calibration are traceable through the standard %1 (no. %2, certificate %3, valid until %4).</translation>
    </message>
    <message>
        <source>结果不可溯源，不作符合性判定</source>
        <translation>Results not traceable: no statement of conformity</translation>
    </message>
    <message>
        <source>KT4400R 示值比较法 KT-CAL-01 第 2 版：仪表与参考同处恒温恒湿箱，读数在 %1 s 的窗口内稳定后，取窗口内 %2 对同一轮询周期读取的示值与参考值之差的平均值为误差。</source>
        <translation>KT4400R comparison method KT-CAL-01 edition 2: the instrument and the reference in one climate chamber; once the readings settle within a %1 s window, the error is the mean difference between indication and reference over the window&apos;s %2 pairs read in the same polling cycle.</translation>
    </message>
    <message>
        <source>本证书结果仅对所校准的仪表有效</source>
        <translation>The results of this certificate apply only to the instrument calibrated</translation>
    </message>
    <message>
        <source>未经本实验室书面批准，不得部分复制本证书</source>
        <translation>This certificate may not be reproduced in part without the laboratory&apos;s written approval</translation>
    </message>
    <message>
        <source>未稳定，不合格</source>
        <translation>Not settled, fail</translation>
    </message>
</context>
<context>
    <name>kt::record::CertificateFactsForm</name>
    <message>
        <source>空：本实验室</source>
        <translation>Empty: this laboratory</translation>
    </message>
    <message>
        <source>如 23 ℃，45 %Rh</source>
        <translation>e.g. 23 ℃, 45 %Rh</translation>
    </message>
    <message>
        <source>校准员</source>
        <translation>Calibrated by</translation>
    </message>
    <message>
        <source>委托方</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>校准地点</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>接收时状态</source>
        <translation>As received</translation>
    </message>
    <message>
        <source>室内环境</source>
        <translation>Room</translation>
    </message>
    <message>
        <source>实验室名称</source>
        <translation>Laboratory</translation>
    </message>
    <message>
        <source>实验室地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>批准人</source>
        <translation>Approved by</translation>
    </message>
</context>
<context>
    <name>kt::record::RecordStore</name>
    <message>
        <source>无法在 %1 保存调试记录：文件夹不能建立，本次不记录</source>
        <translation>Cannot keep the record at %1: the folder cannot be made; nothing is recorded this time</translation>
    </message>
    <message>
        <source>调试记录保存在 %1</source>
        <translation>The record is kept at %1</translation>
    </message>
    <message>
        <source>调试记录文件已损坏，已改名为 %1；新记录保存在 %2</source>
        <translation>The record file was damaged and renamed %1; a new record is kept at %2</translation>
    </message>
    <message>
        <source>调试记录文件 %1 被另一个程序锁定：记录暂存在内存中，解锁后写入</source>
        <translation>The record file %1 is locked by another program: kept in memory, written once unlocked</translation>
    </message>
    <message>
        <source>无法在 %1 保存调试记录（%2），本次不记录</source>
        <translation>Cannot keep the record at %1 (%2); nothing is recorded this time</translation>
    </message>
    <message>
        <source>调试记录文件 %1 已损坏且不能改名，本次不记录</source>
        <translation>The record file %1 is damaged and cannot be renamed; nothing is recorded this time</translation>
    </message>
    <message>
        <source>调试记录恢复写入 %1</source>
        <translation>The record is written to %1 again</translation>
    </message>
    <message>
        <source>磁盘已满，调试记录不能写入 %1：记录暂存在内存中，有空间后写入</source>
        <translation>The disk is full and the record cannot be written to %1: kept in memory, written once there is room</translation>
    </message>
    <message>
        <source>调试记录不能写入 %1（%2）：记录暂存在内存中，稍后再试</source>
        <translation>The record cannot be written to %1 (%2): kept in memory, tried again later</translation>
    </message>
    <message>
        <source>调试记录的日志不能写回文件 %1（%2）：记录仍写入日志 %1-wal</source>
        <translation>The record&apos;s journal cannot be written back to %1 (%2): the record still goes to the journal %1-wal</translation>
    </message>
</context>
<context>
    <name>kt::record::RecordView</name>
    <message>
        <source>保存PDF报告…</source>
        <translation>PDF report…</translation>
    </message>
    <message>
        <source>打印…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>操作人员：</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>操作人员（请填写您的姓名）：</source>
        <translation>Operator (enter your name):</translation>
    </message>
    <message>
        <source>按设备信息或日期（YYYY-MM-DD）查找</source>
        <translation>Info or YYYY-MM-DD</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>命名…</source>
        <translation>Name…</translation>
    </message>
    <message>
        <source>合并到…</source>
        <translation>Merge into…</translation>
    </message>
    <message>
        <source>删除旧记录…</source>
        <translation>Delete old…</translation>
    </message>
    <message>
        <source>仪表</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>站号</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>首次出现</source>
        <translation>First seen</translation>
    </message>
    <message>
        <source>最后出现</source>
        <translation>Last seen</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Writes</translation>
    </message>
    <message>
        <source>调试会话</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>%1  %2  写入 %3</source>
        <translation>%1  %2  writes %3</translation>
    </message>
    <message>
        <source>（%1 项未确认）</source>
        <translation>(%1 not confirmed)</translation>
    </message>
    <message>
        <source>命名仪表</source>
        <translation>Name the instrument</translation>
    </message>
    <message>
        <source>仪表名称（留空则取消命名）：</source>
        <translation>Instrument name (empty removes the name):</translation>
    </message>
    <message>
        <source>合并仪表</source>
        <translation>Merge instruments</translation>
    </message>
    <message>
        <source>“%1”与哪台仪表是同一台？</source>
        <translation>Which instrument is the same as &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>保存调试报告</source>
        <translation>Save the commissioning report</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>调试记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>不能写入 %1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>打印调试报告</source>
        <translation>Print the commissioning report</translation>
    </message>
    <message>
        <source>删除旧记录</source>
        <translation>Delete old sessions</translation>
    </message>
    <message>
        <source>删除多少天以前、没有任何写入的会话？</source>
        <translation>Delete the sessions without any write older than how many days?</translation>
    </message>
    <message>
        <source>已删除 %1 个会话；有写入的会话都已保留。</source>
        <translation>Sessions deleted: %1; every session with writes is kept.</translation>
    </message>
    <message>
        <source>没能删除：调试记录现在不能写入。</source>
        <translation>Not deleted: the record cannot be written now.</translation>
    </message>
    <message>
        <source>在趋势图中查看</source>
        <translation>Show trend</translation>
    </message>
    <message>
        <source>%1  %2</source>
        <translation>%1  %2</translation>
    </message>
    <message>
        <source>更正操作人员…</source>
        <translation>Correct operator…</translation>
    </message>
    <message>
        <source>更正操作人员</source>
        <translation>Correct the operator</translation>
    </message>
    <message>
        <source>这次调试的操作人员（更正会连同原来的名字一起记下）：</source>
        <translation>This session&apos;s operator (the correction is kept with the earlier name):</translation>
    </message>
    <message>
        <source>没能更正：调试记录现在不能写入。</source>
        <translation>Not corrected: the record cannot be written now.</translation>
    </message>
    <message>
        <source>保存证书…</source>
        <translation>Save certificate…</translation>
    </message>
    <message>
        <source>打印证书…</source>
        <translation>Print certificate…</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>%1  %2  %3</source>
        <translation>%1  %2  %3</translation>
    </message>
    <message>
        <source>（标准器已过有效期）</source>
        <translation>(standard expired)</translation>
    </message>
    <message>
        <source>保存校准证书</source>
        <translation>Save the calibration certificate</translation>
    </message>
    <message>
        <source>打印校准证书</source>
        <translation>Print the calibration certificate</translation>
    </message>
    <message>
        <source>更正证书…</source>
        <translation>Amend certificate…</translation>
    </message>
    <message>
        <source>  编号 %1</source>
        <translation>  no. %1</translation>
    </message>
    <message>
        <source>（替代 %1）</source>
        <translation>(replaces %1)</translation>
    </message>
    <message>
        <source>已出具更正证书 %1，替代 %2。</source>
        <translation>Issued the amended certificate %1, replacing %2.</translation>
    </message>
    <message>
        <source>无法出具更正证书：%1</source>
        <translation>Cannot issue the amended certificate: %1</translation>
    </message>
    <message>
        <source>共享记录服务器：</source>
        <translation>Shared record server:</translation>
    </message>
    <message>
        <source>postgresql://用户@主机/数据库（密码放在 ~/.pgpass）</source>
        <translation>postgresql://user@host/database (password in ~/.pgpass)</translation>
    </message>
    <message>
        <source>工位名称：</source>
        <translation>Workstation:</translation>
    </message>
    <message>
        <source>会话</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>工位</source>
        <translation>Bench</translation>
    </message>
    <message>
        <source>本工位</source>
        <translation>This bench</translation>
    </message>
    <message>
        <source>全部工位</source>
        <translation>All benches</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1  %2  站 %3</source>
        <translation>%1  %2  station %3</translation>
    </message>
</context>
<context>
    <name>kt::record::Report</name>
    <message>
        <source>KT4400R 仪表调试报告</source>
        <translation>KT4400R Commissioning Report</translation>
    </message>
    <message>
        <source>工具版本</source>
        <translation>Tool version</translation>
    </message>
    <message>
        <source>调试时间</source>
        <translation>Commissioned at</translation>
    </message>
    <message>
        <source>操作人员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>串口与波特率</source>
        <translation>Port and baud rate</translation>
    </message>
    <message>
        <source>COM%1（%2），%3 bps</source>
        <translation>COM%1 (%2), %3 bps</translation>
    </message>
    <message>
        <source>站号</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation>Device info</translation>
    </message>
    <message>
        <source>（本次未读取）</source>
        <translation>(not read this session)</translation>
    </message>
    <message>
        <source>调试前后读数</source>
        <translation>Readings before and after</translation>
    </message>
    <message>
        <source>无完整读数</source>
        <translation>no complete reading</translation>
    </message>
    <message>
        <source>调试前读数：%1；调试后读数：%2</source>
        <translation>Reading before: %1; reading after: %2</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>调试前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>调试后</source>
        <translation>After</translation>
    </message>
    <message>
        <source>参数写入</source>
        <translation>Parameter writes</translation>
    </message>
    <message>
        <source>本次没有写入参数。</source>
        <translation>No parameter was written this session.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>输入值</source>
        <translation>Entered</translation>
    </message>
    <message>
        <source>发送值</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>仪表应答</source>
        <translation>Instrument reply</translation>
    </message>
    <message>
        <source>读回确认</source>
        <translation>Read back</translation>
    </message>
    <message>
        <source>已应答</source>
        <translation>Answered</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>No reply</translation>
    </message>
    <message>
        <source>注意：%1 项写入中有 %2 项没有读回确认。</source>
        <translation>Note: writes not confirmed by a read back: %2 of %1.</translation>
    </message>
    <message>
        <source>全部 %1 项写入均已读回确认。</source>
        <translation>Every write (%1) was confirmed by a read back.</translation>
    </message>
    <message>
        <source>%1 站号由 %2 改为 %3：%4，%5</source>
        <translation>%1 station changed from %2 to %3: %4, %5</translation>
    </message>
    <message>
        <source>调试人员签名：</source>
        <translation>Commissioned by (signature): </translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>审核人签名：</source>
        <translation>Checked by (signature): </translation>
    </message>
    <message>
        <source>%1 %2：合并仪表条目</source>
        <translation>%1 %2: instrument entries merged</translation>
    </message>
    <message>
        <source>仪表名称</source>
        <translation>Instrument name</translation>
    </message>
    <message>
        <source>%1 %2：%3由“%4”改为“%5”</source>
        <translation>%1 %2: %3 changed from &quot;%4&quot; to &quot;%5&quot;</translation>
    </message>
    <message>
        <source>记录的更正</source>
        <translation>Corrections to the record</translation>
    </message>
    <message>
        <source>线路中断 %1</source>
        <translation>Line broken %1</translation>
    </message>
</context>
<context>
    <name>kt::record::SharedReader</name>
    <message>
        <source>全部工位：不能读取共享记录服务器（%1）</source>
        <translation>All benches: cannot read the shared record server (%1)</translation>
    </message>
</context>
<context>
    <name>kt::record::SharedRecord</name>
    <message>
        <source>共享记录：本机记录不可用，无法上传（%1）</source>
        <translation>Shared record: this computer&apos;s record is not available, nothing can be uploaded (%1)</translation>
    </message>
    <message>
        <source>共享记录：正在连接服务器</source>
        <translation>Shared record: connecting to the server</translation>
    </message>
    <message>
        <source>共享记录：已同步</source>
        <translation>Shared record: in step</translation>
    </message>
    <message>
        <source>共享记录：正在上传，待上传 %1 行</source>
        <translation>Shared record: uploading, rows to upload: %1</translation>
    </message>
    <message>
        <source>待上传 %1 行（服务器不可达，自 %2）</source>
        <translation>Rows to upload: %1 (server unreachable since %2)</translation>
    </message>
    <message>
        <source>共享记录：服务器拒绝登录，本工位只记在本机，待上传 %1 行（%2）</source>
        <translation>Shared record: the server refused the login; this workstation records locally only, rows to upload: %1 (%2)</translation>
    </message>
    <message>
        <source>共享记录：服务器上没有这个数据库，本工位只记在本机，待上传 %1 行（%2）</source>
        <translation>Shared record: the server has no such database; this workstation records locally only, rows to upload: %1 (%2)</translation>
    </message>
    <message>
        <source>共享记录：服务器上的记录格式比本工具新，本工位只记在本机，待上传 %1 行</source>
        <translation>Shared record: the server&apos;s record is of a newer format than this tool&apos;s; this workstation records locally only, rows to upload: %1</translation>
    </message>
    <message>
        <source>共享记录：服务器出错，本工位只记在本机，待上传 %1 行（%2）</source>
        <translation>Shared record: server error; this workstation records locally only, rows to upload: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>kt::traffic</name>
    <message>
        <source>写入 %1 = %2（寄存器值 %3）</source>
        <translation>Write %1 = %2 (register value %3)</translation>
    </message>
    <message>
        <source>新地址 %1</source>
        <translation>New address %1</translation>
    </message>
    <message>
        <source>应答地址 %1</source>
        <translation>Reply address %1</translation>
    </message>
    <message>
        <source>异常码 %1 %2</source>
        <translation>Exception code %1 %2</translation>
    </message>
    <message>
        <source>应答来自站 %1</source>
        <translation>Reply from station %1</translation>
    </message>
    <message>
        <source>应答功能码 %1</source>
        <translation>Reply function code %1</translation>
    </message>
    <message>
        <source>收到 %1 字节，应答应为 %2 字节</source>
        <translation>Received %1 of the reply&apos;s %2 bytes</translation>
    </message>
    <message>
        <source>未等到应答：已发出下一个请求或关闭串口</source>
        <translation>No reply awaited: the next request was sent or the port closed</translation>
    </message>
    <message>
        <source>应答时限已过</source>
        <translation>The reply time limit passed</translation>
    </message>
    <message>
        <source>线路中断</source>
        <translation>Line broken</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>kt::traffic::TrafficModel</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>用途</source>
        <translation>Purpose</translation>
    </message>
    <message>
        <source>站号</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>请求</source>
        <translation>Request</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>往返(ms)</source>
        <translation>RTT (ms)</translation>
    </message>
</context>
<context>
    <name>kt::trend::TrendPlot</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>无单位</source>
        <translation>no unit</translation>
    </message>
    <message>
        <source>读取失败</source>
        <translation>Read failed</translation>
    </message>
    <message>
        <source>站 %1 %2</source>
        <translation>Station %1 %2</translation>
    </message>
</context>
<context>
    <name>kt::trend::TrendView</name>
    <message>
        <source>曲线</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>最新</source>
        <translation>Latest</translation>
    </message>
    <message>
        <source>最小</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>标准差</source>
        <translation>Std dev</translation>
    </message>
    <message>
        <source>斜率/分</source>
        <translation>Slope/min</translation>
    </message>
    <message>
        <source>最近 1 分钟</source>
        <translation>Last minute</translation>
    </message>
    <message>
        <source>最近 10 分钟</source>
        <translation>Last 10 minutes</translation>
    </message>
    <message>
        <source>最近 1 小时</source>
        <translation>Last hour</translation>
    </message>
    <message>
        <source>整个会话</source>
        <translation>Whole session</translation>
    </message>
    <message>
        <source>每种单位一个纵轴</source>
        <translation>One axis per unit</translation>
    </message>
    <message>
        <source>每条曲线各自量程</source>
        <translation>Own range per series</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>跟随</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>回到跟随最新读数（在图上双击亦可）</source>
        <translation>Follow the latest readings again (or double-click the plot)</translation>
    </message>
    <message>
        <source>清除标记</source>
        <translation>Clear markers</translation>
    </message>
    <message>
        <source>在图上单击右键放置两个标记</source>
        <translation>Right-click the plot to place two markers</translation>
    </message>
    <message>
        <source>导出 PNG</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>导出 PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>PDF 文档 (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>导出 CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>CSV 表格 (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>时间轴</source>
        <translation>Time axis</translation>
    </message>
    <message>
        <source>返回实时读数</source>
        <translation>Back to live readings</translation>
    </message>
    <message>
        <source>视图内</source>
        <translation>In view</translation>
    </message>
    <message>
        <source>较早的会话：%1</source>
        <translation>Earlier session: %1</translation>
    </message>
    <message>
        <source>标记间 %1 s</source>
        <translation>Between markers %1 s</translation>
    </message>
    <message>
        <source>标记间（在图上单击右键放置两个标记）</source>
        <translation>Between markers (right-click the plot to place two)</translation>
    </message>
    <message>
        <source>导出趋势图</source>
        <translation>Export the trend</translation>
    </message>
    <message>
        <source>无法写入 %1。%2</source>
        <translation>Cannot write %1. %2</translation>
    </message>
    <message>
        <source>  （没能读完：只显示已读出的部分）</source>
        <translation>  (not read to the end: only what was read is shown)</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>站 %1</source>
        <translation>Station %1</translation>
    </message>
    <message>
        <source>这一段较早的读数取自调试记录，逐次显示。</source>
        <translation>This stretch&apos;s older readings come from the record, each shown.</translation>
    </message>
    <message>
        <source>视图内较早的读数已按每 %1 次读取合并：曲线画每段的最小与最大值，统计按整段计。</source>
        <translation>The view&apos;s older readings are merged in runs of %1 reads: the curves draw each run&apos;s minimum and maximum, the figures count whole runs.</translation>
    </message>
    <message>
        <source>每次读数都保存在调试记录中。</source>
        <translation>Every reading is kept in the record.</translation>
    </message>
    <message>
        <source>本次运行不保存调试记录：这一段的逐次读数已不在。</source>
        <translation>No record is kept this run: this stretch&apos;s single readings are gone.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Modbus RTU master for KT4400R display instruments.</source>
        <translation>Modbus RTU master for KT4400R display instruments.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>kt::AnalysisWindow</name>
    <message>
        <source>KT4400R 记录与分析</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::ComAssignment</name>
    <message>
        <source>no device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::LanguageChoice</name>
    <message>
        <source>界面语言，下次启动时生效</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::LineLease</name>
    <message>
        <source>校准正在进行：请等它结束或先停止校准。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找正在进行：请等它结束或先停止查找。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口未打开：请先在主窗口打开串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主窗口正在定时读取：请先停止读取。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主窗口的命令正在等待应答：请稍候再试。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::MainWindow</name>
    <message>
        <source>KT4400R温湿度光照度水分一体式显示仪工具软件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无校验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口发送数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口接收数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>成功接收/循环 计数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>适用产品型号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KT4600R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MODBUS设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功 能 码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超始地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址修改操作</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>将地址      修改为  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PV27及PV45系列通过产品内部拔码开关修改地址，软件修改仅限PV21系列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据及参数查询</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时时长(ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读设备信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <comment>whole caption</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位</source>
        <comment>whole caption</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位</source>
        <comment>whole caption</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超始地址</source>
        <comment>whole caption</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备信息</source>
        <comment>whole caption</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::Program</name>
    <message>
        <source>查找设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>趋势图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次不保存调试记录（--no-record）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共享记录：服务器地址无效（%1）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::RegisterTable</name>
    <message>
        <source>温度值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>湿度值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光照度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>水  分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度误差校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>湿度误差校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光照误差校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>水分误差校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>水分缩放系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：-10.00到10.00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：-1000到1000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：-1.0到6.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值:2400,4800,9600,19200</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::TrafficView</name>
    <message>
        <source>保存为CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结果：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共 %1 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法保存通信记录到 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信记录-%1.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存通信记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每小时计数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存每小时计数…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存每小时计数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每小时计数-%1.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::calibration</name>
    <message>
        <source>校准值 %1 超出范围（%2），未写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读数在限定时间内未稳定，不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准后误差变大（%1 → %2），不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入 %1 后误差变大，修正值已恢复为 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复后读回不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未填写仪表编号：不出具证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考仪表无有效校准，结果不可溯源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未填写标准器名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未填写标准器编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未填写标准器证书编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未填写标准器有效期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器已过有效期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未填写标准器不确定度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已中止：操作员停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已中止：窗口已关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已中止：串口已关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已中止：串口连接已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已中止：参考站无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已中止：参考值不合理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已中止：程序被终止</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::calibration::CalibrationIdentity</name>
    <message>
        <source>参考站的仪表编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 个月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>简单接受：|误差| ≤ 允许误差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保护带接受：w = U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考仪表编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考仪表校准间隔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>判定规则</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>箱体均匀度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>箱体波动度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::calibration::CalibrationView</name>
    <message>
        <source>未稳定，不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 无需修正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 已写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 待确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 未写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口未打开：请先在主窗口打开串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准已停止。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已关闭，校准中止。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口连接已断开，校准中止。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读设备信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待读数稳定（校准前）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待确认修正值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入修正值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待读数稳定（校准后）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>阶段：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在主窗口选择并打开串口后，填写参考与标准器，按“开始校准”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空：主窗口的设备地址；或如 1,3,5-7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取查找结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考站</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未填写</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有效期至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>稳定时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>被校仪表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许误差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>生成证书…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修正值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准后</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器已过有效期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“查找设备”还没有找到仪表。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>被校仪表的地址有误，应为 1-247 之内，如 1,3,5-7。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考站不能是被校仪表之一。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在校准…（主窗口的命令暂不可用）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准完成：%1 台合格，%2 台不合格。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器已过有效期，已如实记录。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存到调试记录：%1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法保存到调试记录：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次不保存调试记录。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书保存到文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书已保存到 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法生成证书：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波动/限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>斜率/限 (每秒)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>误差 结论</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无应答，不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 误差变大，不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考站无应答：校准已中止，不出证书。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 修正值已恢复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 无回显</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 读回不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有条件合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有条件不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存标准器…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>载入标准器…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存标准器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>载入标准器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扩展不确定度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>溯源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U（k=2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器已保存到 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已载入标准器 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考仪表校准证书 %1（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器信息完整，结果可溯源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先填写校准员姓名，再开始校准。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许误差必须大于 0。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考值不合理，未写入任何修正值，校准已中止。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修正全部读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只修正不合格的读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不修正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次没有保存调试记录，不出具证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请核对建议的修正值（可取消勾选不写入的），按“写入修正值”写入仪表，或按“不写入”按校准前结果结束。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考值未填写或不是数字：%1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录不能保存，校准未开始：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录正被其他程序占用，稍后保存…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存到调试记录（%1，不出证书）。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::calibration::Calibrator</name>
    <message>
        <source>读设备信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待读数稳定（校准前）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入校准值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待读数稳定（校准后）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考站 %1 无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站 %1 无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站 %1 %2 校准值 %3 → %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待确认修正值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站 %1 %2 误差变大，恢复修正值 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入 %1 无回显</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入 %1 后读回不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 参考值 %2 与所有仪表的读数（%3）相差超过 %4 倍允许误差：请检查输入的参考值。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待读数稳定：%1 / %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作员未选用，未写入</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::exchange</name>
    <message>
        <source>单次读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读设备信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功能码不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答不完整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>非法功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>非法数据地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>非法数据值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从站设备故障</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从站设备忙</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存储奇偶性差错</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网关路径不可用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网关目标设备响应失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找读地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找读信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准读信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准读回</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::find</name>
    <message>
        <source>正常应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置可能不对?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找完毕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已找到设备，停止查找</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已关闭，查找中止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口断开（适配器已拔出？），查找中止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多台仪表同时应答</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::find::FindView</name>
    <message>
        <source>快速查找（各波特率读地址）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全面扫描 地址:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找到第一台即停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始查找</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存为CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在主窗口选择并打开串口后，按“开始查找”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请至少选择一个波特率。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址范围有误，应为 1-247 之内，如 1-247 或 5-20。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%v / %m 站</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%v / %m 个波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在查找…（主窗口的命令暂不可用）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>剩余约 %1 秒，已找到 %2 台</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，找到 %1 台。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存查找结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法保存 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多台仪表同时应答了读地址，应答互相叠加，读不出地址：请用全面扫描逐个地址查找。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::main</name>
    <message>
        <source>无法写入通信记录文件 %1：%2
本次运行不写该文件。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::messages</name>
    <message>
        <source>KT4600R工具软件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出错提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已打开或被占用！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请选择端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口出错，请确定串口是否已被占用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的设备地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的功能码格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的起始地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误,正确的值应该为1-10!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为100-60000!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为50-60000!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的值有误，请输入0-9的数据，不能含字母！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的值超出范围，无法写入！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的设备地址超出范围，正确的值应该为0-255!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的原设备地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的目标设备地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-250</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-250!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已借给查找设备：查找正在进行，主窗口的命令暂不可用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已借给校准：校准正在进行，主窗口的命令暂不可用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准正在进行，确定要停止吗？</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::record</name>
    <message>
        <source>找不到调试记录 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能读取调试记录 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 不是本工具能读的调试记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--since 需要 YYYY-MM-DD 形式的日期：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--prune-record 需要天数：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能整理调试记录 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已删除 %1 个早于 %2 天且没有写入的会话</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能读取调试记录：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未确认（读回值不同）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未读回确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能写入 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM%1 站号 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（仪表编号 %2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--export-readings 只从本机的调试记录导出，不能与 --record-server 同用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能连接共享记录服务器：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::record::AmendmentDialog</name>
    <message>
        <source>更正证书 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更正后出具新证书（新的报告编号），并注明替代 %1；测量结果不变，两份证书都保留在记录中。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::record::Certificate</name>
    <message>
        <source>KT4400R 校准证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修正值写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>核验员：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未调整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>报告编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（记录中未命名）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（未读取到）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口与波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM%1（%2），%3 bps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准员</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入的标准值：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检定/校准证书编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（未填写）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有效期至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已过有效期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许误差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调整前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调整后</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>示值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>误差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>判定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：调整前 %2，调整后 %3（不调整）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修正参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>建议值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读回确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修正后误差增大，判为不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准员：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考与标准器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次只检查，未写入修正值。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表无应答，未能校准，未写入修正值。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结论：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>报告编号：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 页 / 共 %2 页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法建立文件夹 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入校准证书 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录中没有报告编号为 %1 的校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修正后误差增大，修正值已恢复为 %1（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读回已确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读回不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无回显</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批准人：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>副本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U（k=2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>替代证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本证书替代报告编号 %1 的证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>委托方</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>型号与固件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收时状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准地点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本实验室 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>签发日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 均匀度 ±%2，波动度 ±%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>箱体均匀度与波动度未输入，按 0 计入不确定度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准方法</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>判定规则</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>简单接受规则</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保护带接受规则，w = U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境（调整前）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境（调整后）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>室内环境</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恒温恒湿箱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考仪表：站号 %1，设备信息 %2，仪表编号 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器扩展不确定度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准器信息不全或已过有效期，结果不可溯源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>阶段</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重复性 s/√n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考 U/k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表分辨力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考分辨力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>箱体均匀度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>箱体波动度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合成 u_c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各分量为标准不确定度，按方和根合成；分辨力按一个分度值 / √12，箱体均匀度与波动度按半宽 / √3（矩形分布）；U = k·u_c，k = 2（约 95 %），按示值的分度值向上修约。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>副本（原件签发日期 %1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>方法与环境</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>附表：测量不确定度分量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有条件合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有条件不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>判定规则：简单接受规则，|误差| ≤ 允许误差 判为合格，否则判为不合格（误差 = 示值 − 标准值；ILAC-G8:09/2019 第 4.2.1 条），保护带 w = 0。误差接近允许误差时，判定错误的风险最高可达 50 %。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>判定规则：保护带接受规则（ILAC-G8:09/2019 第 4.2.2 条），保护带 w = U（k = 2，约 95 %）：|误差| ≤ 允许误差 − U 判为合格，|误差| &gt; 允许误差 + U 判为不合格，其间 |误差| ≤ 允许误差 判为有条件合格，否则判为有条件不合格（误差 = 示值 − 标准值）。判为合格时误接受的风险、判为不合格时误拒绝的风险均不大于约 2.5 %；有条件的判定风险最高可达 50 %。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次校准结果经参考仪表（编号 %1，校准证书 %2，校准日期 %3）溯源。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次校准结果经标准器 %1（编号 %2，证书 %3，有效期至 %4）溯源。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结果不可溯源，不作符合性判定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KT4400R 示值比较法 KT-CAL-01 第 2 版：仪表与参考同处恒温恒湿箱，读数在 %1 s 的窗口内稳定后，取窗口内 %2 对同一轮询周期读取的示值与参考值之差的平均值为误差。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本证书结果仅对所校准的仪表有效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未经本实验室书面批准，不得部分复制本证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考仪表校准间隔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 个月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考仪表校准证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考仪表扩展不确定度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考仪表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未稳定，不合格</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::record::CertificateFactsForm</name>
    <message>
        <source>空：本实验室</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>如 23 ℃，45 %Rh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准员</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>委托方</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准地点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收时状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>室内环境</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实验室名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实验室地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>批准人</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::record::RecordStore</name>
    <message>
        <source>无法在 %1 保存调试记录：文件夹不能建立，本次不记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录保存在 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录文件已损坏，已改名为 %1；新记录保存在 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录文件 %1 被另一个程序锁定：记录暂存在内存中，解锁后写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法在 %1 保存调试记录（%2），本次不记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录文件 %1 已损坏且不能改名，本次不记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录恢复写入 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磁盘已满，调试记录不能写入 %1：记录暂存在内存中，有空间后写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录不能写入 %1（%2）：记录暂存在内存中，稍后再试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录的日志不能写回文件 %1（%2）：记录仍写入日志 %1-wal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::record::RecordView</name>
    <message>
        <source>保存PDF报告…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打印…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作人员：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作人员（请填写您的姓名）：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按设备信息或日期（YYYY-MM-DD）查找</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命名…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合并到…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除旧记录…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>首次出现</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最后出现</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试会话</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1  %2  写入 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（%1 项未确认）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命名仪表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表名称（留空则取消命名）：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合并仪表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”与哪台仪表是同一台？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存调试报告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能写入 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打印调试报告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除旧记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除多少天以前、没有任何写入的会话？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已删除 %1 个会话；有写入的会话都已保留。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能删除：调试记录现在不能写入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在趋势图中查看</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1  %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更正操作人员…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更正操作人员</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这次调试的操作人员（更正会连同原来的名字一起记下）：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没能更正：调试记录现在不能写入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存证书…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打印证书…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1  %2  %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（标准器已过有效期）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存校准证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打印校准证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更正证书…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  编号 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（替代 %1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已出具更正证书 %1，替代 %2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法出具更正证书：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共享记录服务器：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>postgresql://用户@主机/数据库（密码放在 ~/.pgpass）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工位名称：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>会话</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本工位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部工位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1  %2  站 %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::record::Report</name>
    <message>
        <source>KT4400R 仪表调试报告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工具版本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作人员</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口与波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM%1（%2），%3 bps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（本次未读取）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试前后读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无完整读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试前读数：%1；调试后读数：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试后</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次没有写入参数。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读回确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注意：%1 项写入中有 %2 项没有读回确认。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部 %1 项写入均已读回确认。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 站号由 %2 改为 %3：%4，%5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调试人员签名：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>审核人签名：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2：合并仪表条目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪表名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2：%3由“%4”改为“%5”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录的更正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线路中断 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::record::SharedReader</name>
    <message>
        <source>全部工位：不能读取共享记录服务器（%1）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::record::SharedRecord</name>
    <message>
        <source>共享记录：本机记录不可用，无法上传（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共享记录：正在连接服务器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共享记录：已同步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共享记录：正在上传，待上传 %1 行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>待上传 %1 行（服务器不可达，自 %2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共享记录：服务器拒绝登录，本工位只记在本机，待上传 %1 行（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共享记录：服务器上没有这个数据库，本工位只记在本机，待上传 %1 行（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共享记录：服务器上的记录格式比本工具新，本工位只记在本机，待上传 %1 行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共享记录：服务器出错，本工位只记在本机，待上传 %1 行（%2）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::traffic</name>
    <message>
        <source>写入 %1 = %2（寄存器值 %3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新地址 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答地址 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>异常码 %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答来自站 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答功能码 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收到 %1 字节，应答应为 %2 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未等到应答：已发出下一个请求或关闭串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答时限已过</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线路中断</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::traffic::TrafficModel</name>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用途</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请求</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>往返(ms)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::trend::TrendPlot</name>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无单位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站 %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::trend::TrendView</name>
    <message>
        <source>曲线</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>斜率/分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近 1 分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近 10 分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近 1 小时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>整个会话</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每种单位一个纵轴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每条曲线各自量程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跟随</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回到跟随最新读数（在图上双击亦可）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除标记</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在图上单击右键放置两个标记</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出 PNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出 PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF 文档 (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出 CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV 表格 (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间轴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>返回实时读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视图内</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>较早的会话：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标记间 %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标记间（在图上单击右键放置两个标记）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出趋势图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入 %1。%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  （没能读完：只显示已读出的部分）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视图内较早的读数已按每 %1 次读取合并：曲线画每段的最小与最大值，统计按整段计。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每次读数都保存在调试记录中。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次运行不保存调试记录：这一段的逐次读数已不在。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这一段较早的读数取自调试记录，逐次显示。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Modbus RTU master for KT4400R display instruments.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

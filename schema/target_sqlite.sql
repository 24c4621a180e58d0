-- Target freight system database, SQLite form (the embedded target).
--
-- Structure only: the reference rows that the target system holds before a migration (container
-- types, permission catalogue, ...) are written by whoever sets up the database. Declared types
-- are kept to INTEGER, REAL, VARCHAR and DATE because Qt's SQLite driver derives a field's type
-- from the declared type name; dates are stored as 'YYYY-MM-DD' text. Identity keys use
-- AUTOINCREMENT so that a key, CH_ID above all, is never handed out twice, as on the servers.
--
-- SQLite has no stored procedures. The program performs p_id, p_no_get and p_op_gain itself
-- over the counter tables t_sys_id and t_sys_no below, with the effects of the server versions:
--   p_id(str): the t_sys_id row 名称='p_id' grows by 1 (created at 1); str := the value
--     zero-padded to 12 characters ('000000000001'). The input str is ignored.
--   p_no_get(Code, Num): the t_sys_no row 代码=Code grows by 1 (created at 1); Num := Code and
--     the value zero-padded to at least 4 digits ('SI2008010001'). The input Num is ignored.
--   p_op_gain(con_no): on the t_op_seai row 编号=con_no, 应收合计 := sum of 金额*汇率 of its
--     t_ch_fee rows of 类型 '收', 应付合计 := the same for '付' (0 when there are none),
--     毛利 := 应收合计 - 应付合计.
--
-- Layout rules relied on by the schema loader: every statement ends with ';' at the end of a
-- line, there is no ';' anywhere else, and comments are whole lines starting with '--'.
-- Every statement is guarded, so the script can run again on a database that has the schema.

-- Inbound sea shipments. 编号 is drawn from p_id; the five 标准 columns and 主编号
-- repeat it. 应收合计, 应付合计 and 毛利 are maintained by p_op_gain.
CREATE TABLE IF NOT EXISTS t_op_seai (
  编号 VARCHAR(12) NOT NULL PRIMARY KEY,
  主编号 VARCHAR(12),
  会计期间 DATE,
  业务编号 VARCHAR(20),
  委托编号 VARCHAR(30),
  主提单号 VARCHAR(50),
  分提单号 VARCHAR(50),
  业务状态 VARCHAR(20),
  费用状态 VARCHAR(20),
  业务类型 VARCHAR(20),
  周次 INTEGER NOT NULL DEFAULT 0,
  装运方式 VARCHAR(20),
  委托单位 VARCHAR(200),
  发货人 VARCHAR(200),
  收货人 VARCHAR(200),
  通知人 VARCHAR(200),
  发货人代码 VARCHAR(1000),
  收货人代码 VARCHAR(1000),
  通知人代码 VARCHAR(1000),
  代理 VARCHAR(200),
  场站 VARCHAR(200),
  船名 VARCHAR(100),
  航次 VARCHAR(50),
  进口日期 DATE,
  装货港 VARCHAR(100),
  卸货港 VARCHAR(100),
  提单份数 VARCHAR(20),
  付费方式 VARCHAR(50),
  运输条款 VARCHAR(50),
  唛头 VARCHAR(4000),
  货物描述 VARCHAR(4000),
  件数 INTEGER NOT NULL DEFAULT 0,
  包装 VARCHAR(50),
  重量 REAL DEFAULT 0,
  尺码 REAL DEFAULT 0,
  件数大写 VARCHAR(500),
  箱型1 INTEGER NOT NULL DEFAULT 0,
  箱型2 INTEGER NOT NULL DEFAULT 0,
  箱型3 INTEGER NOT NULL DEFAULT 0,
  箱型4 INTEGER NOT NULL DEFAULT 0,
  箱型5 INTEGER NOT NULL DEFAULT 0,
  箱型6 INTEGER NOT NULL DEFAULT 0,
  箱型7 INTEGER NOT NULL DEFAULT 0,
  箱型8 INTEGER NOT NULL DEFAULT 0,
  箱型9 INTEGER NOT NULL DEFAULT 0,
  箱型10 INTEGER NOT NULL DEFAULT 0,
  其他箱型 INTEGER NOT NULL DEFAULT 0,
  箱TEU INTEGER NOT NULL DEFAULT 0,
  录入人 VARCHAR(50),
  录入日期 DATE,
  操作员 VARCHAR(50),
  揽货人 VARCHAR(50),
  客服员 VARCHAR(50),
  航线 VARCHAR(100),
  船公司 VARCHAR(200),
  货代公司 VARCHAR(200),
  报关行 VARCHAR(200),
  备注 VARCHAR(4000),
  承运车队 VARCHAR(200),
  报关日期 DATE,
  操作部门 VARCHAR(100),
  销售部门 VARCHAR(100),
  业务来源 VARCHAR(100),
  来源明细 VARCHAR(100),
  财务 INTEGER NOT NULL DEFAULT 0,
  主提单标准 VARCHAR(12),
  分提单标准 VARCHAR(12),
  委托标准 VARCHAR(12),
  报关标准 VARCHAR(12),
  报检标准 VARCHAR(12),
  分部名称 VARCHAR(100),
  集装箱 VARCHAR(1000),
  计费标准 VARCHAR(2000),
  箱数大写 VARCHAR(1000),
  应收合计 REAL DEFAULT 0,
  应付合计 REAL DEFAULT 0,
  毛利 REAL DEFAULT 0
);

-- Container lines of a shipment.
CREATE TABLE IF NOT EXISTS t_op_ctn (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  编号 VARCHAR(12),
  表现形式 VARCHAR(20),
  箱型 VARCHAR(20),
  尺寸 VARCHAR(10),
  代码 VARCHAR(10),
  数量 INTEGER DEFAULT 0,
  TEU INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_t_op_ctn_key ON t_op_ctn (编号);

-- Charges of a shipment; CH_ID is generated when the row is stored.
CREATE TABLE IF NOT EXISTS t_ch_fee (
  CH_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  编号 VARCHAR(12),
  类型 VARCHAR(4),
  费用状态 VARCHAR(20),
  费用名称 VARCHAR(100),
  结算单位 VARCHAR(20),
  客户名称 VARCHAR(200),
  标准 VARCHAR(50),
  单价 REAL DEFAULT 0,
  数量 REAL DEFAULT 0,
  金额 REAL DEFAULT 0,
  币别 VARCHAR(10),
  汇率 REAL DEFAULT 1,
  备注 VARCHAR(1000),
  结算金额 REAL DEFAULT 0,
  开票金额 REAL DEFAULT 0,
  录入人 VARCHAR(50),
  录入日期 DATE,
  是否对帐 INTEGER DEFAULT 0,
  是否复核 INTEGER DEFAULT 0,
  是否垫付 INTEGER DEFAULT 0,
  机密 INTEGER DEFAULT 0,
  冲抵金额 REAL DEFAULT 0,
  申请金额 REAL DEFAULT 0,
  不开发票 INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_t_ch_fee_key ON t_ch_fee (编号);

-- Settlement lines of a charge; 工作编号 is the 帐单编号 of the balance it is booked on.
CREATE TABLE IF NOT EXISTS t_ch_fee_do (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  类型 INTEGER,
  金额 REAL,
  原始金额 REAL,
  币别 VARCHAR(10),
  CH_ID INTEGER,
  业务编号 VARCHAR(12),
  工作编号 VARCHAR(20)
);

-- Settlement balances, one per customer name and settlement day.
CREATE TABLE IF NOT EXISTS t_ch_balance (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  结算类别 VARCHAR(20),
  帐单状态 VARCHAR(20),
  结算方式 VARCHAR(50),
  客户名称 VARCHAR(200),
  结算人 VARCHAR(50),
  结算日期 DATE,
  自动 INTEGER DEFAULT 0,
  财务 INTEGER DEFAULT 0,
  类型 VARCHAR(4),
  人民币金额 REAL DEFAULT 0,
  美元金额 REAL DEFAULT 0,
  帐单编号 VARCHAR(20)
);

-- Customers. 代码 is the legacy customer id; the role flags are 1 where the customer
-- plays that part.
CREATE TABLE IF NOT EXISTS t_crm_client (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  客户性质 VARCHAR(20),
  结费类型 VARCHAR(20),
  代码 VARCHAR(20),
  客户简称 VARCHAR(100),
  客户全称 VARCHAR(200),
  通讯地址 VARCHAR(500),
  邮箱 VARCHAR(100),
  电话 VARCHAR(100),
  传真 VARCHAR(100),
  录入人 VARCHAR(50),
  快捷代码 VARCHAR(50),
  发货人 INTEGER NOT NULL DEFAULT 0,
  收货人 INTEGER NOT NULL DEFAULT 0,
  通知人 INTEGER NOT NULL DEFAULT 0,
  船公司 INTEGER NOT NULL DEFAULT 0,
  场站 INTEGER NOT NULL DEFAULT 0,
  车队 INTEGER NOT NULL DEFAULT 0,
  报关行 INTEGER NOT NULL DEFAULT 0,
  委托单位 INTEGER NOT NULL DEFAULT 0,
  代理 INTEGER NOT NULL DEFAULT 0,
  国内代理 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_t_crm_client_code ON t_crm_client (代码);

-- Links between customers.
CREATE TABLE IF NOT EXISTS t_crm_client_link (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  客户代码 VARCHAR(20),
  关联客户 VARCHAR(20),
  内容 VARCHAR(500)
);

-- Contact persons of a customer.
CREATE TABLE IF NOT EXISTS t_crm_client_linkman (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  客户代码 VARCHAR(20),
  姓名 VARCHAR(50),
  电话 VARCHAR(100),
  邮箱 VARCHAR(100),
  内容 VARCHAR(500)
);

-- Contracts with a customer.
CREATE TABLE IF NOT EXISTS t_crm_client_contract (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  客户代码 VARCHAR(20),
  合同编号 VARCHAR(50),
  开始日期 DATE,
  结束日期 DATE,
  内容 VARCHAR(500)
);

-- Credit limits of a customer.
CREATE TABLE IF NOT EXISTS t_crm_client_limited (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  客户代码 VARCHAR(20),
  信用额度 REAL DEFAULT 0,
  信用天数 INTEGER DEFAULT 0,
  内容 VARCHAR(500)
);

-- Routes a customer trades on.
CREATE TABLE IF NOT EXISTS t_crm_client_trade (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  客户代码 VARCHAR(20),
  航线 VARCHAR(100),
  内容 VARCHAR(500)
);

-- Staff. Only the department and branch names are stored, not their codes.
CREATE TABLE IF NOT EXISTS t_sys_employee (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  代码 VARCHAR(20),
  姓名 VARCHAR(50),
  部门名称 VARCHAR(100),
  分部名称 VARCHAR(100)
);
CREATE INDEX IF NOT EXISTS ix_t_sys_employee_code ON t_sys_employee (代码);
CREATE INDEX IF NOT EXISTS ix_t_sys_employee_name ON t_sys_employee (姓名);

-- Departments.
CREATE TABLE IF NOT EXISTS t_sys_department (
  部门代码 VARCHAR(20) NOT NULL PRIMARY KEY,
  部门名称 VARCHAR(100),
  分部名称 VARCHAR(100)
);

-- Permission catalogue.
CREATE TABLE IF NOT EXISTS t_sys_code (
  权限代码 VARCHAR(20) NOT NULL PRIMARY KEY,
  一级模块 VARCHAR(50),
  二级模块 VARCHAR(50),
  权限名称 VARCHAR(100)
);

-- Permissions granted to a person (人员 is the staff name).
CREATE TABLE IF NOT EXISTS t_sys_code_emp (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  权限代码 VARCHAR(20),
  一级模块 VARCHAR(50),
  二级模块 VARCHAR(50),
  权限名称 VARCHAR(100),
  人员 VARCHAR(50),
  是否可操作 INTEGER DEFAULT 0
);

-- Whose data (职员) a person may see and operate on, per data attribute.
CREATE TABLE IF NOT EXISTS t_sys_code_data (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  人员 VARCHAR(50),
  属性 VARCHAR(10),
  是否可视 INTEGER DEFAULT 0,
  是否操作 INTEGER DEFAULT 0,
  职员 VARCHAR(50)
);

-- Visibility range of a person per data attribute.
CREATE TABLE IF NOT EXISTS t_sys_code_sql (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  人员 VARCHAR(50),
  属性 VARCHAR(10),
  可视范围 VARCHAR(20)
);

-- Reports a person may open.
CREATE TABLE IF NOT EXISTS t_sys_report_employee (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  人员 VARCHAR(50),
  报表 VARCHAR(100)
);

-- Routes.
CREATE TABLE IF NOT EXISTS t_code_trade (
  航线代码 VARCHAR(20) NOT NULL PRIMARY KEY,
  航线 VARCHAR(100)
);

-- Route name mappings.
CREATE TABLE IF NOT EXISTS t_code_trade_map (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  航线代码 VARCHAR(20),
  映射 VARCHAR(100)
);

-- Fee names. 代码 may repeat; 中文名 is unique by import.
CREATE TABLE IF NOT EXISTS t_code_fee (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  代码 VARCHAR(20),
  中文名 VARCHAR(100),
  英文名 VARCHAR(100),
  默认币别 VARCHAR(10),
  海运 INTEGER DEFAULT 0,
  空运 INTEGER DEFAULT 0,
  标准 VARCHAR(50)
);
CREATE INDEX IF NOT EXISTS ix_t_code_fee_code ON t_code_fee (代码);

-- Business sources.
CREATE TABLE IF NOT EXISTS t_code_source (
  代码 VARCHAR(20) NOT NULL PRIMARY KEY,
  业务来源 VARCHAR(100)
);

-- Details of a business source, which they name by 业务来源.
CREATE TABLE IF NOT EXISTS t_code_source_dl (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  业务来源 VARCHAR(100),
  来源明细 VARCHAR(100)
);

-- Container types. 表现形式 is the display form with an apostrophe (20'GP).
CREATE TABLE IF NOT EXISTS t_code_ctn (
  代码 VARCHAR(10) NOT NULL PRIMARY KEY,
  表现形式 VARCHAR(20),
  箱型 VARCHAR(20),
  尺寸 VARCHAR(10)
);

-- Which container type code is counted in each numbered column 箱型1 to 箱型10 of
-- t_op_seai; the row with the lowest id is the one in force.
CREATE TABLE IF NOT EXISTS t_code_ctn_de (
  id INTEGER NOT NULL PRIMARY KEY,
  箱型1 VARCHAR(10),
  箱型2 VARCHAR(10),
  箱型3 VARCHAR(10),
  箱型4 VARCHAR(10),
  箱型5 VARCHAR(10),
  箱型6 VARCHAR(10),
  箱型7 VARCHAR(10),
  箱型8 VARCHAR(10),
  箱型9 VARCHAR(10),
  箱型10 VARCHAR(10)
);

-- Counters behind p_id, one row per counter name.
CREATE TABLE IF NOT EXISTS t_sys_id (
  名称 VARCHAR(20) NOT NULL PRIMARY KEY,
  当前值 INTEGER
);

-- Counters behind p_no_get, one row per document prefix and month (SI200801).
CREATE TABLE IF NOT EXISTS t_sys_no (
  代码 VARCHAR(8) NOT NULL PRIMARY KEY,
  当前值 INTEGER
);
